// The once-a-second clock tick: the display text, the minute gate, the voice and the alarm passes.
#pragma once

#include "common/TDateTime.h"
#include "core/settings/TClockSettings.h"
#include "core/tick/ReadClock.h"

#include <cstdint>
#include <optional>

class Announcer;
class Clock;
struct QuietHours;
struct SpeechSettings;
class TickAlarms;
class TickHost;
class TickView;

class ClockTick
{
public:
    ClockTick(const Clock &clock, const TClockSettings &settings, TickHost &host);

    // The main window the tick shows the time in (nullptr: none yet, or gone; nothing is shown).
    void setView(TickView *view) { m_view = view; }
    void setAnnouncer(Announcer *announcer) { m_announcer = announcer; }
    void setAlarms(TickAlarms *alarms) { m_alarms = alarms; }
    // The voice that speaks and the quiet hours, kept beside the settings record.
    void setVoiceChoice(const SpeechSettings *speech, const QuietHours *quiet)
    {
        m_speech = speech;
        m_quiet = quiet;
    }

    // One tick of Timer1. While an earlier tick waits for its announcement to be played out, further
    // ticks are merged into one that runs when it has finished.
    void Timer1Timer();

    // The announce request of a second copy: the next minute check speaks whatever the interval.
    void requestAnnounce() { AnnounceNow = true; }
    // The hot key: announce now, running one tick at once (or right after the one that waits).
    void announceAndTick();

    // Whether a tick is waiting for its announcement.
    bool busy() const { return m_waiting; }

    // State kept between ticks; public so the application's creation steps and the tests can set it.
    std::int16_t LastMinute = 100; // the clock minute of the last minute check; 100 before the first
    bool LastShowSec = false;      // the seconds setting the text was last made with
    bool AnnounceNow = false;      // the next minute check speaks whatever the interval
    // The next minute check runs the start-up pass over the alarms: set by the application's creation
    // steps as they load the alarm file, cleared by that pass.
    bool AlarmInitPending = false;

    // The last clock reading.
    const ClockReading &reading() const { return m_reading; }
    // CurrentMinute of the last minute check: the full date and time, not only the minute of the hour.
    std::optional<TDateTime> lastMinuteCheck() const { return m_lastMinuteCheck; }

private:
    void alarmSteps();
    void finishWaiting();

    const Clock &m_clock;
    const TClockSettings &m_settings;
    TickHost &m_host;
    TickView *m_view = nullptr;
    Announcer *m_announcer = nullptr;
    TickAlarms *m_alarms = nullptr;
    const SpeechSettings *m_speech = nullptr;
    const QuietHours *m_quiet = nullptr;

    ClockReading m_reading;
    std::optional<TDateTime> m_lastMinuteCheck;
    std::int64_t m_lastGateMinute = kNoMinute; // the whole minute the gate last let through
    bool m_waiting = false;
    bool m_tickPending = false;
};
