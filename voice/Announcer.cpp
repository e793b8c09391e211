// The announcer: the interval table, the split of the minute and the order of the clips.
#include "voice/Announcer.h"

#include "platform/SpeechService.h"
#include "voice/QuietHours.h"
#include "voice/TimePhrases.h"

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

void Announcer::addClips(int hour, int minute, std::vector<SoundItem> &items)
{
    auto number = [](int n) { return "WAVEFILE_" + std::to_string(n); };
    PlayClip(number(hour), items);
    if (minute == 0) {
        PlayClip("Wavefile_oclock", items);
    } else if (minute <= 9) {
        PlayClip("WaveFile_0", items);
        PlayClip(number(minute), items);
    } else if (minute <= 20) {
        // Ten to twenty are single words.
        PlayClip(number(minute), items);
    } else {
        const int tens = minute / 10 * 10;
        PlayClip(number(tens), items);
        if (minute != tens)
            PlayClip(number(minute - tens), items);
    }
}

namespace {

// The user's wave for one side of the time. It is played from its file, so one that is missing gives
// the default sound.
std::vector<SoundItem> waveAt(const VoiceSettings &settings, int when)
{
    std::vector<SoundItem> items;
    if (settings.PlayWave && settings.BeforeAfter == when)
        items.push_back(SoundItem::file(settings.WaveFile));
    return items;
}

} // namespace

std::vector<SoundItem> Announcer::announcement(int hour, int minute, const VoiceSettings &settings)
{
    std::vector<SoundItem> items = waveAt(settings, 1);
    if (settings.PlayVoice)
        addClips(hour, minute, items);
    for (SoundItem &item : waveAt(settings, 2))
        items.push_back(std::move(item));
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

// One announcement through the speech service, from the wave before to the wave after.
struct Announcer::SpokenRun
{
    std::string text, language, voice;
    int dial = 12; // the hour on the 12-hour dial, for the clips
    int minute = 0;
    std::vector<SoundItem> after;
    std::function<void()> done;
};

std::string Announcer::spokenText(const std::string &language, int hour, int minute) const
{
    if (auto words = TimePhrases::phrase(language, hour, minute))
        return *words;
    if (m_shortTime) {
        if (std::string text = m_shortTime(language, hour, minute); !text.empty())
            return text;
    }
    return ClockTimeText(hour * 60 + minute);
}

bool Announcer::speakTimeOfDay(int hour, int minute, const VoiceSettings &settings,
                               const SpeechSettings &speech, std::function<void()> done)
{
    const int dial = hour % 12 == 0 ? 12 : hour % 12;
    // Without the voice only the wave sounds: no reason to wake the speech service for that.
    if (speech.Speech != SpeechKind::Desktop || !m_speech || !settings.PlayVoice)
        return SpeakTime(dial, minute, settings, std::move(done));
    auto run = std::make_shared<SpokenRun>();
    run->language = SpeechLanguage(speech);
    run->text = spokenText(run->language, hour, minute);
    run->voice = speech.Voice;
    run->dial = dial;
    run->minute = minute;
    run->after = waveAt(settings, 2);
    run->done = std::move(done);
    std::vector<SoundItem> before = waveAt(settings, 1);
    if (before.empty())
        speakPart(run);
    else
        m_sound.playSequence(std::move(before), [this, run] { speakPart(run); });
    return true;
}

void Announcer::speakPart(const std::shared_ptr<SpokenRun> &run)
{
    const std::string why =
        m_speech->speak(run->text, run->language, run->voice, [this, run](const std::string &failure) {
            if (failure.empty())
                wavePart(run);
            else
                clipsPart(run, failure);
        });
    if (!why.empty())
        clipsPart(run, why);
}

void Announcer::clipsPart(const std::shared_ptr<SpokenRun> &run, const std::string &why)
{
    if (!m_problemSaid && m_problem) {
        m_problemSaid = true;
        m_problem(why + " The clock speaks with its recorded voice until the service answers again.");
    }
    // This announcement is said by the clips; the service is tried again at the next one.
    std::vector<SoundItem> items;
    addClips(run->dial, run->minute, items);
    for (SoundItem &item : run->after)
        items.push_back(std::move(item));
    m_sound.playSequence(std::move(items), std::move(run->done));
}

void Announcer::wavePart(const std::shared_ptr<SpokenRun> &run)
{
    // The service spoke: the next failure is worth saying again.
    m_problemSaid = false;
    if (run->after.empty()) {
        if (run->done)
            run->done();
        return;
    }
    m_sound.playSequence(std::move(run->after), std::move(run->done));
}
