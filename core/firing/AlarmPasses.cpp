// The alarm work of each minute check: the start-up pass, the stop pass and the fire pass.
#include "core/firing/AlarmPasses.h"

#include "alarms/AlarmSchedule.h"

#include <cstddef>
#include <cstring>

namespace {

// The next run reckoned in the minute of a check, with that minute counted as due. The rules take
// "now" with its seconds, and at the whole minute a Recurs day or an Every series starting in that
// very minute would be passed over; reckoned a moment before it, a run of this minute is still ahead.
// Otherwise the reckoning (and the catch-up rule) is made at the whole minute.
void nextRunFromMinute(TAlarmRec &slot, bool catchUp, TDateTime minute)
{
    ComputeNextRun(slot, false, minute - 1.0 / 86'400'000.0);
    if (minuteNumber(slot.NextRun) != minuteNumber(minute))
        ComputeNextRun(slot, catchUp, minute);
}

// The next run reckoned at the start-up pass. The stored next run says what ran before the clock was
// started: when it lies past this minute, this minute's run was made (by a copy closed, killed or
// restarted for a DOS line within the minute), and the next one is reckoned from the minute's end.
void nextRunAtStartup(TAlarmRec &slot, bool catchUp, TDateTime minute)
{
    const std::int64_t stored = minuteNumber(slot.NextRun);
    const std::int64_t current = minuteNumber(minute);
    ComputeNextRun(slot, false, minute - 1.0 / 86'400'000.0);
    if (minuteNumber(slot.NextRun) != current)
        ComputeNextRun(slot, catchUp, minute);
    else if (stored != kNoMinute && stored > current)
        ComputeNextRun(slot, false, minute + 59'999.0 / 86'400'000.0);
}

void hashBytes(std::uint64_t &h, const void *data, std::size_t size)
{
    const auto *p = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

} // namespace

AlarmPasses::AlarmPasses(AlarmTable &table, const TClockSettings &settings, const Clock &clock,
                         AlarmActions &actions)
    : m_table(table), m_settings(settings), m_clock(clock), m_actions(actions)
{}

std::uint64_t AlarmPasses::fingerprint(const TAlarmRec &slot)
{
    std::uint64_t h = 1469598103934665603ull;
    const std::string_view text = slot.Text.bytes();
    hashBytes(h, text.data(), text.size());
    // From StartTime to EveryDays: the times, the kind and the day rules.
    const auto *rec = reinterpret_cast<const unsigned char *>(&slot);
    hashBytes(h, rec + offsetof(TAlarmRec, StartTime),
              offsetof(TAlarmRec, NextRun) - offsetof(TAlarmRec, StartTime));
    return h;
}

bool AlarmPasses::alreadyFired(const TAlarmRec &slot) const
{
    if (slot.Kind != Once)
        return false;
    // Its own run, and the StopAt that run stores (the editor stores 0 with every record it saves), so
    // a run made before the clock was last started counts too, and so does a catch-up run made later
    // than its own minute.
    TAlarmRec own = slot;
    ComputeNextRun(own, false, slot.OnceDate);
    ComputeStopAt(own);
    return m_firedOnce.count({fingerprint(slot), minuteNumber(own.NextRun)}) != 0 ||
           (own.StopAt != kNeverDue && minuteNumber(slot.StopAt) == minuteNumber(own.StopAt));
}

void AlarmPasses::markFired(const TAlarmRec &slot)
{
    // After its run a once-only alarm's next run is its own minute again.
    if (slot.Kind == Once)
        m_firedOnce.insert({fingerprint(slot), minuteNumber(slot.NextRun)});
}

void AlarmPasses::fire(TAlarmRec &slot)
{
    ComputeStopAt(slot);
    ComputeNextRun(slot, false, m_clock);
    markFired(slot);
    m_runsMade = true;
    m_actions.fireActions(slot);
}

void AlarmPasses::minuteCheck(const MinuteCheck &check)
{
    m_actions.reapEnded();
    m_runsMade = false;
    const std::int64_t current = minuteNumber(check.CurrentMinute);

    m_passed.clear();
    if (check.startupPass) {
        const std::int64_t lastRunning = m_lastRunning ? minuteNumber(*m_lastRunning) : kNoMinute;
        for (int k = 1; k <= AlarmTable::kSlots; ++k) {
            TAlarmRec &slot = m_table[k];
            m_actions.adoptStoredSlot(slot);
            nextRunAtStartup(slot, m_settings.AutoStart, check.CurrentMinute);
            // Its minute came after the clock last ran and before now, it did not run, and it is not
            // caught up now.
            if (slot.Kind == Once && slot.Active != 0 && lastRunning != kNoMinute) {
                const std::int64_t own = ownMinute(slot);
                if (own != kNoMinute && own > lastRunning && own < current &&
                    minuteNumber(slot.NextRun) != current && !alreadyFired(slot))
                    m_passed.push_back({slot.NextRun, std::string(slot.Text.bytes())});
            }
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
        const std::uint64_t alarm = fingerprint(slot);
        if (const auto it = m_stopped.find(alarm);
            it != m_stopped.end() && it->second == stopMinute && !sameMinuteAgain)
            continue;
        m_stopped[alarm] = stopMinute;
        m_actions.stopActions(slot);
    }

    for (int k = 1; k <= AlarmTable::kSlots; ++k) {
        TAlarmRec &slot = m_table[k];
        if (inSkipped(slot.NextRun) && IsAlarmDue(slot, slot.NextRun) && !alreadyFired(slot))
            missedRun(slot, skipped, check.CurrentMinute);
        if (IsAlarmDue(slot, check.CurrentMinute) && !alreadyFired(slot))
            fire(slot);
    }
    if (m_runsMade && m_runsRecorded)
        m_runsRecorded();
    if (!m_passed.empty() && m_passedOver)
        m_passedOver(m_passed, check.startupPass);
}

std::int64_t AlarmPasses::ownMinute(const TAlarmRec &slot)
{
    TAlarmRec own = slot;
    ComputeNextRun(own, false, slot.OnceDate);
    return own.NextRun == kNeverDue ? kNoMinute : minuteNumber(own.NextRun);
}

void AlarmPasses::missedRun(TAlarmRec &slot, std::int64_t skipped, TDateTime currentMinute)
{
    if (skipped <= kShortGapMinutes) {
        // One late run for however many were missed, stopping when the missed run would have stopped;
        // a run whose stop time has already come is not made. For an Every series the stop time ends
        // the series and stops no run, so its late run is made whatever the stop time says.
        TAlarmRec run = slot;
        ComputeStopAt(run);
        const bool stopPassed =
            slot.Kind != Every && slot.StopOn && minuteNumber(run.StopAt) <= minuteNumber(currentMinute);
        ComputeNextRun(slot, false, m_clock);
        markFired(slot);
        m_runsMade = true;
        if (!stopPassed) {
            slot.StopAt = run.StopAt;
            m_actions.fireActions(slot);
        }
        return;
    }
    // A long sleep: the start-up rule. With "Auto Start" an alarm whose window is open now is moved to
    // this minute and runs in the fire test that follows; every other one just gets its next run, which
    // is this minute when the alarm falls due in it.
    const TDateTime own = slot.NextRun;
    nextRunFromMinute(slot, m_settings.AutoStart, currentMinute);
    // A once-only alarm not caught up now never runs: the user is told.
    if (slot.Kind == Once && minuteNumber(slot.NextRun) != minuteNumber(currentMinute))
        m_passed.push_back({own, std::string(slot.Text.bytes())});
}
