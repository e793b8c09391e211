// The announcer: the interval table, the split of the minute and the order of the clips.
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

void Announcer::PlayClip(const std::string &name, std::vector<SoundItem> &sequence)
{
    if (auto data = m_clips.clip(name))
        sequence.push_back(SoundItem::inMemory(std::move(data)));
}

std::vector<SoundItem> Announcer::announcement(int hour, int minute, const VoiceSettings &settings)
{
    std::vector<SoundItem> items;
    // The user's wave is played from its file, so one that is missing gives the default sound.
    auto wave = [&](int when) {
        if (settings.PlayWave && settings.BeforeAfter == when)
            items.push_back(SoundItem::file(settings.WaveFile));
    };
    auto clip = [&](const std::string &name) {
        if (settings.PlayVoice)
            PlayClip(name, items);
    };
    auto number = [](int n) { return "WAVEFILE_" + std::to_string(n); };

    wave(1);
    clip(number(hour));
    if (minute == 0) {
        clip("Wavefile_oclock");
    } else if (minute <= 9) {
        clip("WaveFile_0");
        clip(number(minute));
    } else if (minute <= 20) {
        // Ten to twenty are single words.
        clip(number(minute));
    } else {
        const int tens = minute / 10 * 10;
        clip(number(tens));
        if (minute != tens)
            clip(number(minute - tens));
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
