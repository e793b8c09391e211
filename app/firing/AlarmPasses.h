// The alarm work of each minute check: the start-up pass, the stop pass and the fire pass.
#pragma once

#include "alarms/AlarmTable.h"
#include "app/firing/AlarmActions.h"
#include "app/settings/TClockSettings.h"
#include "app/tick/TickAlarms.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>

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

private:
    void missedRun(TAlarmRec &slot, std::int64_t skipped, std::int64_t currentMinute);

    AlarmTable &m_table;
    const TClockSettings &m_settings;
    const Clock &m_clock;
    AlarmActions &m_actions;
    // The StopAt minute whose stop actions each slot last ran: after the clock is set back, the same
    // stop is not run again (a second check within the same minute still runs it, as the hot key does).
    std::array<std::int64_t, AlarmTable::kSlots + 1> m_stopped;
};
