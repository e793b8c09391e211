// The rate list and "Timeup.Rec": its lines as they stand, ten rates newest first, and two windows
// sharing the file.
#include "timers/RateList.h"
#include "tests/support/TempFolder.h"
#include "timers/CountUp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Rates = std::vector<std::string>;

const Rates kTen = {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};

} // namespace

TEST(RateList, FileLinesAsTheyStand)
{
    struct Case
    {
        std::string bytes;
        Rates rates;
    };
    const Case cases[] = {
        {"12.50\r\n7\r\n", {"12.50", "7"}},
        {"12.50\n7", {"12.50", "7"}},           // LF, no end after the last line
        {"12.50\r7\r", {"12.50", "7"}},         // CR alone
        {"a\r\n\r\n 3 \r\n", {"a", "", " 3 "}}, // an empty line and blanks are kept
        {"", {}},                               // an empty file: an empty list
        {"\r\n", {""}},                         //
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n", // only the first ten
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RateList::parse(c.bytes), c.rates) << c.bytes;
    EXPECT_EQ(RateList::format({"7.5", "00.00"}), "7.5\r\n00.00\r\n");
}

TEST(RateList, InsertPutsNewRatesFirstAndKeepsTen)
{
    Rates rates = kTen;
    EXPECT_TRUE(RateList::insert(rates, "7.5"));
    Rates expected = {"7.5", "10", "20", "30", "40", "50", "60", "70", "80", "90"};
    EXPECT_EQ(rates, expected);
    // A rate already there is not moved; the text is compared, letter case aside.
    EXPECT_FALSE(RateList::insert(rates, "50"));
    EXPECT_FALSE(RateList::insert(rates, "7.5"));
    EXPECT_EQ(rates, expected);
    Rates exponent = {"1e3"};
    EXPECT_FALSE(RateList::insert(exponent, "1E3"));
    // 7.50 is another text than 7.5.
    EXPECT_TRUE(RateList::insert(rates, "7.50"));
    EXPECT_EQ(rates.front(), "7.50");
    EXPECT_EQ(rates.size(), 10u);
}

TEST(RateList, ReadingTheFile)
{
    TempFolder folder;
    // No file yet: the single rate 00.00, which is no error.
    RateList::Read none = RateList::read(folder.file("Timeup.Rec"));
    EXPECT_EQ(none.rates, Rates{"00.00"});
    EXPECT_FALSE(none.error);
    folder.write("Timeup.Rec", "");
    EXPECT_EQ(RateList::read(folder.file("Timeup.Rec")).rates, Rates{});
    // Something there that cannot be read is an error, not an empty list to write over it.
    std::filesystem::create_directory(folder.file("Dir.Rec"));
    RateList::Read bad = RateList::read(folder.file("Dir.Rec"));
    ASSERT_TRUE(bad.error);
    EXPECT_NE(bad.error->find("could not be read"), std::string::npos) << *bad.error;
}

TEST(RateList, UsingRatesWritesTheFileOnlyWhenTheListChanges)
{
    TempFolder folder;
    const std::string path = folder.file("Timeup.Rec");
    // The first rate used without a file: it goes before 00.00.
    RateList::Added first = RateList::add(path, "12.50");
    EXPECT_TRUE(first.written);
    EXPECT_TRUE(first.errors.empty());
    EXPECT_EQ(folder.read("Timeup.Rec"), "12.50\r\n00.00\r\n");

    // Ten rates and a new one: the tenth goes, the new one is the first line.
    folder.write("Timeup.Rec", RateList::format(kTen));
    RateList::Added added = RateList::add(path, "7.5");
    EXPECT_TRUE(added.written);
    EXPECT_EQ(folder.read("Timeup.Rec"), "7.5\r\n10\r\n20\r\n30\r\n40\r\n50\r\n60\r\n70\r\n80\r\n90\r\n");
    EXPECT_EQ(added.rates.size(), 10u);
    // Using 7.5 again later leaves the file as it is.
    folder.write("Timeup.Rec", "90\r\n7.5\r\n");
    RateList::Added again = RateList::add(path, "7.5");
    EXPECT_FALSE(again.written);
    EXPECT_EQ(again.rates, (Rates{"90", "7.5"}));
    EXPECT_EQ(folder.read("Timeup.Rec"), "90\r\n7.5\r\n");
}

TEST(RateList, TwoWindowsKeepEachOthersRates)
{
    TempFolder folder;
    const std::string path = folder.file("Timeup.Rec");
    folder.write("Timeup.Rec", "10\r\n20\r\n");
    // Both windows opened with 10 and 20; each then uses a new rate.
    const Rates firstWindow = RateList::read(path).rates;
    const Rates secondWindow = RateList::read(path).rates;
    ASSERT_EQ(firstWindow, secondWindow);
    RateList::add(path, "30");
    RateList::Added later = RateList::add(path, "40");
    EXPECT_EQ(folder.read("Timeup.Rec"), "40\r\n30\r\n10\r\n20\r\n");
    EXPECT_EQ(later.rates, (Rates{"40", "30", "10", "20"}));
}

TEST(RateList, FailuresAreReportedAndNothingIsOverwritten)
{
    TempFolder folder;
    // A folder that is not there: the write fails and says so.
    RateList::Added lost = RateList::add(folder.file("gone/Timeup.Rec"), "7.5");
    EXPECT_FALSE(lost.written);
    ASSERT_EQ(lost.errors.size(), 1u);
    EXPECT_NE(lost.errors[0].find("could not be saved"), std::string::npos) << lost.errors[0];
    EXPECT_EQ(lost.rates.front(), "7.5"); // still usable in the window
    // A file that cannot be read is left alone.
    std::filesystem::create_directory(folder.file("Timeup.Rec"));
    RateList::Added unread = RateList::add(folder.file("Timeup.Rec"), "7.5");
    EXPECT_FALSE(unread.written);
    EXPECT_TRUE(unread.rates.empty());
    EXPECT_EQ(unread.errors.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("Timeup.Rec")));
}

TEST(RateList, AFifoInPlaceOfTheFileIsNamedAndNotWaitedOn)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("Timeup.Rec").c_str(), 0600), 0);
    ::alarm(10); // a read that waits fails the test instead of holding it
    const RateList::Added added = RateList::add(folder.file("Timeup.Rec"), "7.5");
    ::alarm(0);
    EXPECT_FALSE(added.written);
    ASSERT_EQ(added.errors.size(), 1u);
    EXPECT_NE(added.errors[0].find("could not be read: it is a FIFO, not a regular file"), std::string::npos)
        << added.errors[0];
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(folder.file("Timeup.Rec").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(RateList, MoneyButtonWithTheFile)
{
    TempFolder folder;
    const std::string path = folder.file("Timeup.Rec");
    folder.write("Timeup.Rec", "abc\r\n\r\n12.50\r\n");
    CountUp timer;
    timer.FiguredTime = 2 * 3600 * 1000;
    // A line that is not a number reports its error when it is used, and the file stays.
    CountUp::MoneyOn bad = timer.moneyOn("abc", path);
    EXPECT_FALSE(bad.display);
    EXPECT_EQ(bad.errors, std::vector<std::string>{"'abc' is not a valid floating point value"});
    CountUp::MoneyOn comma = timer.moneyOn("12,50", path);
    EXPECT_EQ(comma.errors, std::vector<std::string>{"'12,50' is not a valid floating point value"});
    // The empty line is the rate 0: $0.00, and 0 is not added.
    CountUp::MoneyOn empty = timer.moneyOn("", path);
    EXPECT_EQ(empty.rate, "0");
    EXPECT_EQ(empty.display, "$0.00");
    EXPECT_EQ(timer.moneyOn("   ", path).rate, "0");
    EXPECT_FALSE(timer.moneyOn("  ", path).display); // two blanks are no number
    EXPECT_EQ(folder.read("Timeup.Rec"), "abc\r\n\r\n12.50\r\n");
    // A rate in the list shows its amount and leaves the file alone.
    CountUp::MoneyOn known = timer.moneyOn("12.50", path);
    EXPECT_EQ(known.display, "$25.00");
    EXPECT_EQ(known.rates, (Rates{"abc", "", "12.50"}));
    EXPECT_EQ(folder.read("Timeup.Rec"), "abc\r\n\r\n12.50\r\n");
    // A new one goes first.
    EXPECT_EQ(timer.moneyOn("10", path).display, "$20.00");
    EXPECT_EQ(folder.read("Timeup.Rec"), "10\r\nabc\r\n\r\n12.50\r\n");
}
