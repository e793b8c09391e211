// The sound formats libsndfile reads, by their file name extensions; raw samples are left out, as a
// file of them needs its format given and does not open by its name alone.
#include "platform/SoundFormats.h"

const std::vector<std::string> &soundFileExtensions()
{
    static const std::vector<std::string> extensions = {
        "aiff", "aif",  "aifc", "au",  "snd",  "avr", "caf", "flac", "htk", "iff", "mat", "mpc", "m1a", "oga",
        "ogg",  "opus", "paf",  "pvf", "rf64", "sd2", "sds", "sf",   "voc", "w64", "wav", "wve", "xi"};
    return extensions;
}
