// The time announcer: when the time is spoken and which clips say it.
#pragma once

#include "platform/Sound.h"
#include "voice/ClipSource.h"

#include <functional>
#include <string>
#include <vector>

struct VoiceSettings
{
    bool PlayVoice = true;
    bool PlayWave = false;
    std::string WaveFile;
    int BeforeAfter = 1; // 1: the wave plays before the time, 2: after it
};

// Whether HowOften announces at this minute (1, 5, 10, 15, 30, 60; any other value never).
bool IntervalDue(int HowOften, int minute);

class Announcer
{
public:
    Announcer(Sound &sound, ClipSource &clips);

    // The sounds of one announcement in order: wave before, the clips, wave after. Clips that cannot
    // be found are left out.
    std::vector<SoundItem> announcement(int hour, int minute, const VoiceSettings &settings);

    // Plays the announcement as one gapless sequence. done runs once its last sample has been played
    // out. Returns false, and never calls done, when there is nothing to play.
    bool SpeakTime(int hour, int minute, const VoiceSettings &settings, std::function<void()> done);

private:
    // Adds the voice clip of that name to the announcement; a clip that cannot be found is skipped.
    void PlayClip(const std::string &name, std::vector<SoundItem> &sequence);

    Sound &m_sound;
    ClipSource &m_clips;
};
