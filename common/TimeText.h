// The program's fixed time texts, on the 12-hour dial whatever the locale says.
#pragma once

#include "common/TDateTime.h"

#include <string>
#include <string_view>

// Formats t with a small set of date and time tokens:
//   h hh (hour), n nn (minute), m mm (month, or minute right after an hour), s ss (second),
//   d dd (day), yy yyyy (year), AM/PM (marker; makes the hour 12-hour), '/' (dateSeparator), ':'.
// Everything else is copied as it stands.
std::string FormatDateTime(std::string_view format, TDateTime t, char dateSeparator = '/');

inline constexpr std::string_view kTimeFormat = "h:mm AM/PM";
inline constexpr std::string_view kTimeFormatSeconds = "h:mm:ss AM/PM";
inline constexpr std::string_view kDateTimeFormat = "m/dd/yy h:nn AM/PM";
inline constexpr std::string_view kShortDateFormat = "mm/dd/yy";
