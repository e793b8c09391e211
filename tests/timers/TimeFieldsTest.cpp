// The count-down's fields: wrap, carry, borrow and pad, as the keys, the spin button and typing use them.
#include "timers/TimeFields.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using H = TimeField;

// Fields holding hh, mm, ss, with the focus in none of them.
TimeFields fields(const std::string &h, const std::string &m, const std::string &s)
{
    TimeFields f;
    f.edited(H::Hour, h);
    f.edited(H::Minute, m);
    f.edited(H::Second, s);
    return f;
}

std::string shown(const TimeFields &f)
{
    return f.text(H::Hour) + ":" + f.text(H::Minute) + ":" + f.text(H::Second);
}

} // namespace

TEST(TimeFields, ArrowKeysStepLikeAClock)
{
    struct Case
    {
        const char *before;
        TimeField field;
        int delta;
        const char *after;
    };
    const Case cases[] = {
        {"23:59:59", H::Second, +1, "00:00:00"}, // every field carries
        {"00:59:59", H::Second, +1, "01:00:00"}, //
        {"00:00:00", H::Second, -1, "23:59:59"}, // every field borrows
        {"00:00:00", H::Hour, -1, "23:00:00"},   // hours wrap, nothing else is touched
        {"00:30:15", H::Hour, -1, "23:30:15"},   //
        {"23:30:15", H::Hour, +1, "00:30:15"},   //
        {"05:59:10", H::Minute, +1, "06:00:10"}, //
        {"05:00:10", H::Minute, -1, "04:59:10"}, //
        {"05:00:09", H::Second, +1, "05:00:10"}, //
    };
    for (const Case &c : cases) {
        const std::string b = c.before;
        TimeFields f = fields(b.substr(0, 2), b.substr(3, 2), b.substr(6, 2));
        f.enter(c.field);
        EXPECT_FALSE(c.delta > 0 ? f.up(c.field) : f.down(c.field));
        EXPECT_EQ(shown(f), c.after) << c.before << " " << c.delta;
    }
}

TEST(TimeFields, TypingIntoAField)
{
    TimeFields f = fields("04", "00", "00");
    f.enter(H::Minute);
    // The field with the focus is not padded while the user types in it ...
    EXPECT_FALSE(f.edited(H::Minute, "7"));
    EXPECT_EQ(shown(f), "04:7:00");
    // ... and is padded when the focus leaves it.
    EXPECT_FALSE(f.exit(H::Minute));
    EXPECT_EQ(shown(f), "04:07:00");
    // 75 in the minutes: 00 at once, and the hours go up by one.
    f.enter(H::Minute);
    f.edited(H::Minute, "75");
    EXPECT_EQ(shown(f), "05:00:00");
    // Below zero borrows, through every field: -1 seconds.
    f.enter(H::Second);
    f.edited(H::Second, "-1");
    EXPECT_EQ(shown(f), "04:59:59");
    f.enter(H::Hour);
    f.edited(H::Hour, "30");
    EXPECT_EQ(shown(f), "00:59:59");
    // An emptied minutes field becomes 00 on leaving it.
    f.enter(H::Minute);
    EXPECT_TRUE(f.edited(H::Minute, ""));
    EXPECT_FALSE(f.exit(H::Minute));
    EXPECT_EQ(shown(f), "00:00:59");
}

TEST(TimeFields, SpinStepsTheFieldEnteredLast)
{
    TimeFields f = fields("00", "00", "58");
    // Nothing before a field was entered.
    EXPECT_FALSE(f.spinUp());
    EXPECT_EQ(shown(f), "00:00:58");
    f.enter(H::Second);
    f.spinUp();
    f.spinUp();
    EXPECT_EQ(shown(f), "00:01:00");
    // The focus went elsewhere, the spin still steps the seconds.
    f.exit(H::Second);
    f.spinDown();
    EXPECT_EQ(shown(f), "00:00:59");
    EXPECT_EQ(f.lastEntered(), H::Second);
}

TEST(TimeFields, TextThatIsNoNumberIsReportedOnce)
{
    TimeFields f = fields("00", "05", "00");
    f.enter(H::Minute);
    EXPECT_EQ(f.edited(H::Minute, "a"), "'a' is not a valid integer value");
    TimeFields::Error error;
    // The tick, the arrow keys and leaving the field meet the same text: no second report.
    EXPECT_EQ(f.duration(error), std::nullopt);
    EXPECT_FALSE(error);
    EXPECT_FALSE(f.up(H::Minute));
    EXPECT_FALSE(f.exit(H::Minute));
    EXPECT_EQ(f.text(H::Minute), "a"); // the text stays as typed
    // Another bad text is news.
    f.enter(H::Minute);
    EXPECT_EQ(f.edited(H::Minute, "ab"), "'ab' is not a valid integer value");
    // A number in between, and the same bad text again is reported again.
    EXPECT_FALSE(f.edited(H::Minute, "3"));
    EXPECT_EQ(f.edited(H::Minute, "ab"), "'ab' is not a valid integer value");
    // The hours are read when their field is left: an empty hour is an error.
    f.edited(H::Minute, "3");
    f.enter(H::Hour);
    f.edited(H::Hour, "");
    TimeFields::Error exitError = f.exit(H::Hour);
    EXPECT_FALSE(exitError); // reported already when it was emptied
    EXPECT_EQ(f.text(H::Hour), "");
    f.enter(H::Hour);
    f.edited(H::Hour, "2");
    EXPECT_EQ(f.duration(error), (2 * 3600 + 3 * 60) * 1000);
}
