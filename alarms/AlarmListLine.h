// The one-line summary of an alarm in the editor's list: start time, recurrence, text.
#pragma once

#include "alarms/TAlarmRec.h"

#include <string>

// Columns 1-11 the start time ("hh:mm AM/PM" and 3 spaces), 12-34 the recurrence padded with spaces,
// from 35 on the alarm text as stored. A code outside its table shows no word.
std::string AlarmListLine(const TAlarmRec &rec, char dateSeparator = '/');
