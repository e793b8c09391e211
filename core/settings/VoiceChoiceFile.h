// The settings keys of the voice choice and the quiet hours: "Speech", "Speech Language" and
// "Speech Voice" in section Voice, "Quiet", "From" and "To" in section "Quiet Hours".
#pragma once

#include "voice/QuietHours.h"
#include "voice/SpeechSettings.h"

#include <string>
#include <vector>

class Profile;

class VoiceChoiceFile
{
public:
    explicit VoiceChoiceFile(Profile &profile);

    // Reads the keys; a value that is not what the key holds keeps the default, and notices gets a
    // sentence saying so.
    void load(SpeechSettings &speech, QuietHours &quiet, std::vector<std::string> &notices);

    // Writes every key into the profile (in memory; the caller saves the file). Keys that were never
    // read (a start-up that stopped before them) are written only once their values have been set.
    void write(const SpeechSettings &speech, const QuietHours &quiet);

    // The values were set by the user since loading.
    void markChanged() { m_changed = true; }

private:
    Profile &m_profile;
    bool m_read = false;
    bool m_changed = false;
};
