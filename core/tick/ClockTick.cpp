// The tick runs its steps in a fixed order; the voice step hands the announcement to the sound layer
// and the tick resumes when it has been played out, so the window keeps answering meanwhile.
#include "core/tick/ClockTick.h"

#include "core/tick/TickAlarms.h"
#include "core/tick/TickHost.h"
#include "core/tick/TickView.h"
#include "platform/Clock.h"
#include "voice/Announcer.h"
#include "voice/QuietHours.h"
#include "voice/SpeechSettings.h"

ClockTick::ClockTick(const Clock &clock, const TClockSettings &settings, TickHost &host)
    : m_clock(clock), m_settings(settings), m_host(host)
{}

void ClockTick::Timer1Timer()
{
    if (m_waiting) {
        m_tickPending = true;
        return;
    }

    // 1. Read the clock.
    m_reading = ReadClock(m_clock.Now(), m_settings.ShowSec);

    // 2. The title bar.
    const bool titleBar = m_settings.TitleBarClock || m_settings.TitleBarRes;
    if (titleBar)
        m_host.titleBarStep(m_reading.text);

    // The minute is compared whole (date and time): after a sleep of whole hours the minute of the hour
    // is the same, and it is a new minute all the same.
    const std::int64_t minute = minuteNumber(m_reading.CurrentMinute);
    const bool newMinute = m_reading.ClockMinute != LastMinute || minute != m_lastGateMinute;

    // 3. The digital text: every second with seconds shown, else once a minute; the decorated title with it.
    if (m_settings.ShowSec || newMinute || m_settings.ShowSec != LastShowSec) {
        LastShowSec = m_settings.ShowSec;
        if (m_view)
            m_view->setClockText(ReadClock(m_clock.Now(), m_settings.ShowSec).text);
        if (titleBar)
            m_host.titleBarDisplayStep();
    }

    // 4. The minute gate.
    if (!newMinute && !AnnounceNow)
        return;

    // 5. A new minute, or an announce request.
    LastMinute = m_reading.ClockMinute;
    m_lastGateMinute = minute;
    if (m_view)
        m_view->shrinkClockFont();

    // 6. The voice. Quiet hours hold back only the interval's announcement (and so its chime); the
    // hot key and a second copy are asked for by someone awake.
    const int minuteOfDay = static_cast<int>(minute - floorDiv(minute, 24 * 60) * 24 * 60);
    const bool quiet = m_quiet && m_quiet->contains(minuteOfDay);
    const bool speak = (IntervalDue(m_settings.HowOften, m_reading.ClockMinute) && !quiet) || AnnounceNow;
    AnnounceNow = false;
    if (speak && m_announcer) {
        VoiceSettings voice;
        voice.PlayVoice = m_settings.PlayVoice;
        voice.PlayWave = m_settings.PlayWave;
        voice.WaveFile = m_settings.WaveFile;
        voice.BeforeAfter = m_settings.BeforeAfter;
        const SpeechSettings speech = m_speech ? *m_speech : SpeechSettings{};
        m_waiting = m_announcer->speakTimeOfDay(minuteOfDay / 60, m_reading.ClockMinute, voice, speech,
                                                [this] { finishWaiting(); });
        if (m_waiting)
            return;
    }
    alarmSteps();
}

void ClockTick::alarmSteps()
{
    // 7 to 9. The start-up, stop and fire passes.
    MinuteCheck check;
    check.CurrentMinute = m_reading.CurrentMinute;
    check.startupPass = AlarmInitPending;
    check.previousMinute = m_lastMinuteCheck;
    m_lastMinuteCheck = m_reading.CurrentMinute;
    if (m_alarms)
        m_alarms->minuteCheck(check);
    AlarmInitPending = false;
}

void ClockTick::finishWaiting()
{
    m_waiting = false;
    alarmSteps();
    m_host.tickFinished();
    if (m_tickPending) {
        m_tickPending = false;
        Timer1Timer();
    }
}

void ClockTick::announceAndTick()
{
    AnnounceNow = true;
    Timer1Timer();
}
