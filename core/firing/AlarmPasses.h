// The alarm work of each minute check: the start-up pass, the stop pass and the fire pass.
#pragma once

#include "alarms/AlarmTable.h"
#include "core/firing/AlarmActions.h"
#include "core/settings/TClockSettings.h"
#include "core/tick/TickAlarms.h"
#include "platform/Clock.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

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

    // Up to this many skipped minutes an alarm due in them runs late (a held-up tick, the hour a
    // daylight-saving change skips, a short sleep); after a longer gap only its catch-up window counts.
    static constexpr std::int64_t kShortGapMinutes = 60;

    // What identifies an alarm whatever slot it is in and whatever its run bookkeeping says: its text,
    // its kind and its times (the editor moves alarms between slots).
    static std::uint64_t fingerprint(const TAlarmRec &slot);

private:
    void missedRun(TAlarmRec &slot, std::int64_t skipped, TDateTime currentMinute);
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
};
