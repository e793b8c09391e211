// The announcer: the interval table and the order of the clips.
#include "voice/Announcer.h"

#include <string>

bool IntervalDue(int HowOften, int minute)
{
    switch (HowOften) {
    case 1:
    case 5:
    case 10:
    case 15:
    case 30:
    case 60:
        return minute % HowOften == 0;
    default:
        return false;
    }
}

Announcer::Announcer(Sound &sound, ClipSource &clips) : m_sound(sound), m_clips(clips) {}

std::vector<SoundItem> Announcer::announcement(int hour, int minute, const VoiceSettings &settings)
{
    std::vector<SoundItem> items;
    auto wave = [&](int when) {
        if (settings.PlayWave && settings.BeforeAfter == when)
            items.push_back(SoundItem::file(settings.WaveFile));
    };
    auto clip = [&](const std::string &name) {
        if (!settings.PlayVoice)
            return;
        if (auto data = m_clips.clip(name))
            items.push_back(SoundItem::inMemory(std::move(data)));
    };
    wave(1);
    clip("WAVEFILE_" + std::to_string(hour));
    if (minute == 0) {
        clip("Wavefile_oclock");
    } else if (minute <= 9) {
        clip("WaveFile_0");
        clip("WAVEFILE_" + std::to_string(minute));
    } else if (minute <= 20) {
        clip("WAVEFILE_" + std::to_string(minute));
    } else {
        const int tens = minute / 10 * 10;
        clip("WAVEFILE_" + std::to_string(tens));
        if (minute - tens != 0)
            clip("WAVEFILE_" + std::to_string(minute - tens));
    }
    wave(2);
    return items;
}

bool Announcer::SpeakTime(int hour, int minute, const VoiceSettings &settings, std::function<void()> done)
{
    std::vector<SoundItem> items = announcement(hour, minute, settings);
    if (items.empty())
        return false;
    m_sound.playSequence(std::move(items), std::move(done));
    return true;
}
