// The alarm work of each minute check: the start-up pass, the stop pass and the fire pass.
#include "app/firing/AlarmPasses.h"

#include "alarms/AlarmSchedule.h"

AlarmPasses::AlarmPasses(AlarmTable &table, const TClockSettings &settings, const Clock &clock,
                         AlarmActions &actions)
    : m_table(table), m_settings(settings), m_clock(clock), m_actions(actions)
{
    m_stopped.fill(kNoMinute);
}

void AlarmPasses::minuteCheck(const MinuteCheck &check)
{
    m_actions.reapEnded();
    const std::int64_t current = minuteNumber(check.CurrentMinute);

    if (check.startupPass) {
        for (int k = 1; k <= AlarmTable::kSlots; ++k) {
            m_actions.adoptStoredSlot(m_table[k]);
            ComputeNextRun(m_table[k], m_settings.AutoStart, m_clock);
        }
    }

    // The minutes strictly between the last check and this one. A clock set back skips nothing, and
    // whatever already ran has its next run ahead, so nothing repeats.
    std::int64_t firstSkipped = current;
    std::int64_t lastSkipped = current - 1;
    if (check.previousMinute && !check.startupPass) {
        const std::int64_t previous = minuteNumber(*check.previousMinute);
        if (previous != kNoMinute && current != kNoMinute && current - previous > 1) {
            firstSkipped = previous + 1;
            lastSkipped = current - 1;
        }
    }
    const std::int64_t skipped = lastSkipped - firstSkipped + 1;
    const auto inSkipped = [&](TDateTime t) {
        const std::int64_t m = minuteNumber(t);
        return m != kNoMinute && m >= firstSkipped && m <= lastSkipped;
    };

    const bool sameMinuteAgain = check.previousMinute && minuteNumber(*check.previousMinute) == current;
    for (int k = 1; k <= AlarmTable::kSlots; ++k) {
        TAlarmRec &slot = m_table[k];
        if (!IsStopDue(slot, check.CurrentMinute) &&
            !(inSkipped(slot.StopAt) && IsStopDue(slot, slot.StopAt)))
            continue;
        const std::int64_t stopMinute = minuteNumber(slot.StopAt);
        if (stopMinute == m_stopped[k] && !sameMinuteAgain)
            continue;
        m_stopped[k] = stopMinute;
        m_actions.stopActions(slot);
    }

    for (int k = 1; k <= AlarmTable::kSlots; ++k) {
        TAlarmRec &slot = m_table[k];
        if (inSkipped(slot.NextRun) && IsAlarmDue(slot, slot.NextRun))
            missedRun(slot, skipped, current);
        if (IsAlarmDue(slot, check.CurrentMinute)) {
            ComputeStopAt(slot);
            ComputeNextRun(slot, false, m_clock);
            m_actions.fireActions(slot);
        }
    }
}

void AlarmPasses::missedRun(TAlarmRec &slot, std::int64_t skipped, std::int64_t currentMinute)
{
    if (skipped <= kShortGapMinutes) {
        // One late run for however many were missed, stopping when the missed run would have stopped;
        // a run whose stop time has already come is not made.
        TAlarmRec run = slot;
        ComputeStopAt(run);
        const bool stopPassed = slot.StopOn && minuteNumber(run.StopAt) <= currentMinute;
        ComputeNextRun(slot, false, m_clock);
        if (!stopPassed) {
            slot.StopAt = run.StopAt;
            m_actions.fireActions(slot);
        }
        return;
    }
    // A long sleep: the start-up rule. With "Auto Start" an alarm whose window is open now is moved to
    // this minute and runs in the fire test that follows; every other one just gets its next run.
    ComputeNextRun(slot, m_settings.AutoStart, m_clock);
}
