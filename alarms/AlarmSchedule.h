// The schedule rules of an alarm: its next run, the stop time of a run, and the two minute tests.
#pragma once

#include "alarms/TAlarmRec.h"
#include "common/TDateTime.h"

class Clock;

// The NextRun (and StopAt) of a record whose settings give no run: a day code, ordinal, interval or
// kind the editor never writes, or a date or time that is no calendar value. Neither minute test
// ever holds for it.
inline constexpr TDateTime kNeverDue = 0.0;

// The two tables of day codes: RecursDays (1-7 one weekday, 8 Weekday, 9 Weekend) and EveryDays
// (1-7 one weekday, 8 Everyday, 9 Weekdays, 10 Weekends).
enum class DayCodes { Recurs, Every };

// The weekdays a day code stands for, bit (weekday - 1) for weekday 1 = Sunday ... 7 = Saturday;
// 0 for a code outside its table.
int DaySetMask(DayCodes table, int code);
inline bool inDaySet(int mask, int weekday)
{
    return (mask >> (weekday - 1)) & 1;
}

// Stores rec.NextRun, the next whole minute at which the alarm runs. Reads the clock exactly once.
// CatchUp (the start-up pass with "Auto Start" on) also runs an alarm at once whose window
// StartTime < time < StopTime is open today, unless its StopAt shows it already ran for today.
void ComputeNextRun(TAlarmRec &rec, bool CatchUp, const Clock &clock);
// The same with the time read by the caller.
void ComputeNextRun(TAlarmRec &rec, bool CatchUp, TDateTime now);

// Stores rec.StopAt for the run being made at rec.NextRun: that date (the next one when StopTime is
// earlier in the day than StartTime) plus StopTime.
void ComputeStopAt(TAlarmRec &rec);

// The slot is in use, active, and its NextRun is CurrentMinute's minute.
bool IsAlarmDue(const TAlarmRec &rec, TDateTime CurrentMinute);
// The slot is a Once, Recurs or Daily alarm, active, with a stop time, and its StopAt is
// CurrentMinute's minute.
bool IsStopDue(const TAlarmRec &rec, TDateTime CurrentMinute);
