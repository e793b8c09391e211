// The time announcer: when the time is spoken and which clips say it.
#pragma once

#include "platform/Sound.h"
#include "voice/ClipSource.h"
#include "voice/SpeechSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SpeechService;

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

    // The desktop's speech service, for the desktop speech choice; without one the clips speak.
    void setSpeechService(SpeechService *service) { m_speech = service; }
    // How a language the phrase table does not know writes the time (the locale's short format).
    using TimeFormat = std::function<std::string(const std::string &language, int hour, int minute)>;
    void setShortTimeFormat(TimeFormat format) { m_shortTime = std::move(format); }
    // Told when the speech service cannot say the time: once, and again only after it has spoken in
    // between.
    void setProblemHandler(std::function<void(const std::string &)> handler)
    {
        m_problem = std::move(handler);
    }

    // The announcement of the time of day (hour 0..23) in the chosen voice. With desktop speech the
    // wave before plays, then the service says the time and the wave after follows its end-of-speech
    // notice; a service that cannot take the text is said (see setProblemHandler) and the clips speak
    // this announcement instead. With the clips, the same as SpeakTime on the 12-hour dial.
    bool speakTimeOfDay(int hour, int minute, const VoiceSettings &settings, const SpeechSettings &speech,
                        std::function<void()> done);

    // The words the speech service is given for hour:minute (hour 0..23) in the language.
    std::string spokenText(const std::string &language, int hour, int minute) const;

private:
    struct SpokenRun;

    // Adds the voice clip of that name to the announcement; a clip that cannot be found is skipped.
    void PlayClip(const std::string &name, std::vector<SoundItem> &sequence);
    // The clips of hour:minute (hour 1..12) in their order.
    void addClips(int hour, int minute, std::vector<SoundItem> &items);
    void speakPart(const std::shared_ptr<SpokenRun> &run);
    void wavePart(const std::shared_ptr<SpokenRun> &run);
    void clipsPart(const std::shared_ptr<SpokenRun> &run, const std::string &why);

    Sound &m_sound;
    ClipSource &m_clips;
    SpeechService *m_speech = nullptr;
    TimeFormat m_shortTime;
    std::function<void(const std::string &)> m_problem;
    bool m_problemSaid = false;
};
