// Builds the fixed-column list line of an alarm.
#include "alarms/AlarmListLine.h"

#include "common/TimeText.h"

#include <array>
#include <string_view>

namespace {

constexpr std::size_t kTimeColumns = 11;
constexpr std::size_t kSummaryEnd = 34;
constexpr std::size_t kRecursCut = 45;

// Codes count from 1: code 6 of kWhichWords reads index 5, "last", while 0 or 7 gives an empty
// view.
template <std::size_t N> std::string_view word(const std::array<std::string_view, N> &words, int code)
{
    if (code < 1 || static_cast<std::size_t>(code) > N)
        return {};
    return words[static_cast<std::size_t>(code - 1)];
}

constexpr std::array<std::string_view, 6> kWhichWords = {"every", "1st", "2nd", "3rd", "4th", "last"};
constexpr std::array<std::string_view, 9> kRecursDayWords = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Weekday", "Weekend"};
constexpr std::array<std::string_view, 10> kEveryDayWords = {"Sun", "Mon", "Tue",  "Wed",  "Thu",
                                                             "Fri", "Sat", "Evry", "Wday", "Wend"};

// Shortens but does not pad, so a caller appends its spaces first and cuts afterwards.
void cut(std::string &s, std::size_t length)
{
    if (s.size() > length)
        s.resize(length);
}

} // namespace

std::string AlarmListLine(const TAlarmRec &rec, char dateSeparator)
{
    std::string s = FormatDateTime("hh:mm AM/PM", rec.StartTime, dateSeparator);
    s.append(3, ' ');
    cut(s, kTimeColumns);
    switch (rec.Kind) {
    case Once:
        s += "once on ";
        s += FormatDateTime(kShortDateFormat, rec.OnceDate, dateSeparator);
        s.append(14, ' ');
        break;
    case Recurs:
        s += "on ";
        s += word(kWhichWords, rec.Which);
        s += ' ';
        s += word(kRecursDayWords, rec.RecursDays);
        // With both words empty, "on " and the space make 4 characters; 19 more fill exactly the
        // 23 columns from 12 to 34.
        s.append(19, ' ');
        cut(s, kRecursCut);
        break;
    case Every:
        s += "every ";
        s += std::to_string(rec.EveryCount);
        s += ' ';
        s += rec.EveryUnit == 1 ? "min" : "hours";
        s += " on ";
        s += word(kEveryDayWords, rec.EveryDays);
        // "every 5 min on " without a day word has 15 characters, so 10 spaces reach past the 23
        // columns needed.
        s.append(10, ' ');
        break;
    case Daily:
        s += "Daily";
        s.append(31, ' ');
        break;
    default:
        break;
    }
    // A Daily line is 11 + 5 + 31 = 47 characters here and is cut to 34, so the text starts in
    // column 35. An unknown kind gets no padding, and its text follows the time at once.
    cut(s, kSummaryEnd);
    s += rec.Text.bytes();
    return s;
}
