// The alarm work of each minute check: the start-up pass, the stop pass and the fire pass.
#pragma once

#include "alarms/AlarmTable.h"
#include "core/firing/AlarmActions.h"
#include "core/settings/TClockSettings.h"
#include "core/tick/TickAlarms.h"
#include "platform/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class AlarmPasses : public TickAlarms
{
public:
    // settings is read for AutoStart at each check; clock is the one the tick reads.
    AlarmPasses(AlarmTable &table, const TClockSettings &settings, const Clock &clock, AlarmActions &actions);

    // Slots 1 to 50 in order; a slot's actions are complete before the next slot is tested.
    // Minutes that no check saw since the previous one (sleep, a clock set forward, a daylight-saving
    // jump, a tick held up) are made good: their stops run, and each alarm due in them gets its next
    // run; it also runs late, once, after a short gap or inside its catch-up window with "Auto Start".
    void minuteCheck(const MinuteCheck &check) override;

    // Called after a check that ran alarms, so that their new next runs reach the alarm file at once:
    // a clock killed or restarted within the minute then knows that the minute's runs were made.
    void setRunsRecorded(std::function<void()> recorded) { m_runsRecorded = std::move(recorded); }

    // Once-only alarms whose minute went by without a check to run them: asleep, or the clock not
    // running. They never run now; the user is told of all of one check at once.
    struct PassedOver
    {
        TDateTime minute; // its own date and time
        std::string text;
    };
    // atStartup: passed over while the clock did not run; otherwise in a sleep of the computer.
    using PassedOverHandler = std::function<void(const std::vector<PassedOver> &, bool atStartup)>;
    void setPassedOver(PassedOverHandler handler) { m_passedOver = std::move(handler); }
    // Until when the clock last ran (the alarm file's last write), for the start-up pass.
    void setLastRunning(std::optional<TDateTime> until) { m_lastRunning = until; }

    // Up to this many skipped minutes an alarm due in them runs late (a held-up tick, the hour a
    // daylight-saving change skips, a short sleep); after a longer gap only its catch-up window counts.
    static constexpr std::int64_t kShortGapMinutes = 60;

    // What identifies an alarm whatever slot it is in and whatever its run bookkeeping says: its text,
    // its kind and its times (the editor moves alarms between slots).
    static std::uint64_t fingerprint(const TAlarmRec &slot);

private:
    void missedRun(TAlarmRec &slot, std::int64_t skipped, TDateTime currentMinute);
    // The once-only alarm's own minute (its run, made or not).
    static std::int64_t ownMinute(const TAlarmRec &slot);
    void fire(TAlarmRec &slot);
    void markFired(const TAlarmRec &slot);
    bool alreadyFired(const TAlarmRec &slot) const;

    AlarmTable &m_table;
    const TClockSettings &m_settings;
    const Clock &m_clock;
    AlarmActions &m_actions;
    // The StopAt minute whose stop actions each alarm last ran: after the clock is set back, the same
    // stop is not run again (a second check within the same minute still runs it, as the hot key does).
    std::map<std::uint64_t, std::int64_t> m_stopped;
    // The runs of once-only alarms made in this run of the clock (alarm, its own minute): its next run
    // stays at its own minute, so a minute checked again (the clock set back, the repeated hour of a
    // daylight-saving change, an announce request) must not run it a second time. A run made before
    // the clock was started shows in the StopAt it stored.
    std::set<std::pair<std::uint64_t, std::int64_t>> m_firedOnce;
    std::function<void()> m_runsRecorded;
    PassedOverHandler m_passedOver;
    std::vector<PassedOver> m_passed; // gathered during one check
    std::optional<TDateTime> m_lastRunning;
    bool m_runsMade = false; // this check ran an alarm (its next run changed)
};
