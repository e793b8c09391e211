// One alarm as the alarm file keeps it: 261 bytes, packed, little-endian.
#pragma once

#include "common/CountedString.h"
#include "common/TDateTime.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the record layout is read in place");

enum AlarmKind : std::int16_t {
    Free = 0,
    Once = 1,
    Recurs = 2,
    Every = 3,
    Daily = 4,
};

#pragma pack(push, 1)
struct TAlarmRec
{
    CountedString<100> Text;     // a command line, a file, a message or a command word line
    CountedString<100> WaveFile; // the sound of the alarm; "NONE" for none
    TDateTime StartTime = 0.0;   // time of day
    std::uint8_t StopOn = 0;
    TDateTime StopTime = 0.0; // time of day; always holds a value
    std::int16_t Spare = 0;
    std::int16_t Kind = Free;    // AlarmKind
    TDateTime OnceDate = 0.0;    // date only
    std::int16_t Which = 0;      // 1 every, 2 1st ... 5 4th, 6 last
    std::int16_t RecursDays = 0; // 1-7 Sunday-Saturday, 8 Weekday, 9 Weekend
    std::int16_t EveryCount = 0;
    std::int16_t EveryUnit = 0; // 1 minutes, 2 hours
    std::int16_t EveryDays = 0; // 1-7 Sunday-Saturday, 8 Everyday, 9 Weekdays, 10 Weekends
    TDateTime NextRun = 0.0;
    TDateTime StopAt = 0.0;
    std::uint8_t Active = 0;
    std::uint8_t RunMinimized = 0;
    std::uint16_t Instance = 0; // instance number of the program a run started, or an error code below 32
};
#pragma pack(pop)

static_assert(sizeof(TAlarmRec) == 261);
static_assert(offsetof(TAlarmRec, Text) == 0);
static_assert(offsetof(TAlarmRec, WaveFile) == 101);
static_assert(offsetof(TAlarmRec, StartTime) == 202);
static_assert(offsetof(TAlarmRec, StopOn) == 210);
static_assert(offsetof(TAlarmRec, StopTime) == 211);
static_assert(offsetof(TAlarmRec, Spare) == 219);
static_assert(offsetof(TAlarmRec, Kind) == 221);
static_assert(offsetof(TAlarmRec, OnceDate) == 223);
static_assert(offsetof(TAlarmRec, Which) == 231);
static_assert(offsetof(TAlarmRec, RecursDays) == 233);
static_assert(offsetof(TAlarmRec, EveryCount) == 235);
static_assert(offsetof(TAlarmRec, EveryUnit) == 237);
static_assert(offsetof(TAlarmRec, EveryDays) == 239);
static_assert(offsetof(TAlarmRec, NextRun) == 241);
static_assert(offsetof(TAlarmRec, StopAt) == 249);
static_assert(offsetof(TAlarmRec, Active) == 257);
static_assert(offsetof(TAlarmRec, RunMinimized) == 258);
static_assert(offsetof(TAlarmRec, Instance) == 259);
