// A token formatter for the few date and time layouts the program shows.
#include "common/TimeText.h"

#include <cstdio>

namespace {

// Pads with zeros to at least width digits and never cuts: 7 at width 2 gives "07", 12 at width 1
// gives "12".
std::string number(int value, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// Only s is folded to upper case, so prefix has to be given in capitals.
bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (a != prefix[i])
            return false;
    }
    return true;
}

// Setting bit 0x20 folds letter case, so "Mm" is one run of two. The run at i counts itself, so
// the result is at least 1.
std::size_t runLength(std::string_view s, std::size_t i)
{
    std::size_t n = 1;
    while (i + n < s.size() && (s[i + n] | 0x20) == (s[i] | 0x20))
        ++n;
    return n;
}

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime t, char dateSeparator)
{
    const DateParts date = decodeDate(t);
    const TimeParts time = decodeTime(t);
    // Looked up before the loop because the marker usually stands after the hour it changes.
    const bool twelveHour = format.find("AM/PM") != std::string_view::npos;
    std::string out;
    bool afterHour = false;
    for (std::size_t i = 0; i < format.size();) {
        const std::string_view rest = format.substr(i);
        // Has to come before the switch, which would take the M of the marker for a month or
        // minute.
        if (startsWithNoCase(rest, "AM/PM")) {
            out += time.hour < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        const char c = static_cast<char>(format[i] | 0x20);
        const std::size_t n = runLength(format, i);
        const int width = n >= 2 ? 2 : 1;
        switch (c) {
        case 'h': {
            int h = time.hour;
            if (twelveHour) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += number(h, width);
            afterHour = true;
            i += n;
            continue;
        }
        case 'n':
            out += number(time.minute, width);
            afterHour = false;
            i += n;
            continue;
        case 'm':
            // Separators leave afterHour set, so in "h:mm" the colon passes and mm is the minute;
            // in "m/dd/yy" no hour came before, so m is the month.
            out += afterHour ? number(time.minute, width) : number(date.month, width);
            afterHour = false;
            i += n;
            continue;
        case 's':
            out += number(time.second, width);
            i += n;
            continue;
        case 'd':
            out += number(date.day, width);
            afterHour = false;
            i += n;
            continue;
        case 'y':
            // Fewer than four letters give two digits, 1899 as "99". Adding 100 before the second
            // remainder keeps a negative year within 0 to 99.
            out += n >= 4 ? number(date.year, 4) : number(((date.year % 100) + 100) % 100, 2);
            afterHour = false;
            i += n;
            continue;
        default:
            break;
        }
        if (format[i] == '/')
            out += dateSeparator;
        else
            out += format[i];
        ++i;
    }
    return out;
}
