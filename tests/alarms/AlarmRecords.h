// Small builders for alarm records and times, shared by the alarm tests.
#pragma once

#include "alarms/TAlarmRec.h"
#include "common/TDateTime.h"

#include <string_view>

namespace alarmtest {

inline TDateTime at(int hour, int minute)
{
    return encodeTime(hour, minute);
}

// A date in March 1996 (1 March was a Friday) with a time of day.
inline TDateTime march(int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return encodeDateTime(1996, 3, day, hour, minute, second, msec);
}

inline TAlarmRec alarm(AlarmKind kind, TDateTime start, std::string_view text = "notepad.exe")
{
    TAlarmRec rec;
    rec.Text.assign(text);
    rec.WaveFile.assign("NONE");
    rec.Kind = kind;
    rec.StartTime = start;
    rec.StopTime = at(12, 0); // what the editor leaves in the stop fields when Stop is off
    rec.Active = 1;
    return rec;
}

inline TAlarmRec once(TDateTime date, TDateTime start)
{
    TAlarmRec rec = alarm(Once, start);
    rec.OnceDate = date;
    return rec;
}

inline TAlarmRec recurs(int which, int days, TDateTime start)
{
    TAlarmRec rec = alarm(Recurs, start);
    rec.Which = static_cast<std::int16_t>(which);
    rec.RecursDays = static_cast<std::int16_t>(days);
    return rec;
}

inline TAlarmRec every(int count, int unit, int days, TDateTime start)
{
    TAlarmRec rec = alarm(Every, start);
    rec.EveryCount = static_cast<std::int16_t>(count);
    rec.EveryUnit = static_cast<std::int16_t>(unit);
    rec.EveryDays = static_cast<std::int16_t>(days);
    return rec;
}

inline TAlarmRec daily(TDateTime start)
{
    return alarm(Daily, start);
}

inline TAlarmRec withStop(TAlarmRec rec, TDateTime stop)
{
    rec.StopOn = 1;
    rec.StopTime = stop;
    return rec;
}

// Day codes of the two tables.
inline constexpr int kSunday = 1, kMonday = 2, kWednesday = 4, kFriday = 6;
inline constexpr int kRecursWeekday = 8, kRecursWeekend = 9;
inline constexpr int kEveryEveryday = 8, kEveryWeekdays = 9, kEveryWeekends = 10;
inline constexpr int kMinutes = 1, kHours = 2;
inline constexpr int kWhichEvery = 1, kWhichFirst = 2, kWhichSecond = 3, kWhichLast = 6;

} // namespace alarmtest
