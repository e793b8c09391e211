// The mark a clock leaves on a decorated window: read back as written, and any other bytes (another
// program's, or a damaged property) are no mark.
#include "platform/desktop/TitleMark.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TitleMark sample()
{
    TitleMark mark;
    mark.clock = 0x00400001;
    mark.run = 0x0123456789ABCDEFull;
    mark.written = "Caf\u00e9 - 1:14 PM (96%)";
    mark.own[kNetWmName] = {true, 301, 8, {'C', 'a', 'f', 0xC3, 0xA9}};
    mark.own[kWmName] = {false, 0, 8, {}};
    return mark;
}

TEST(TitleMarkTest, ReadsBackWhatWasWritten)
{
    const TitleMark mark = sample();
    const auto bytes = mark.encode();
    EXPECT_EQ(TitleMark::decode(bytes.data(), bytes.size()), mark);
}

TEST(TitleMarkTest, OtherBytesAreNoMark)
{
    const auto good = sample().encode();
    const auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    auto changed = [&](std::size_t at, std::uint8_t value) {
        auto b = good;
        b.at(at) = value;
        return b;
    };
    // The layout: tag 0-3, clock 4-7, run 8-15, written length 16-19, text, then per property
    // present, type, format, length, bytes.
    const std::size_t firstProperty = 20 + sample().written.size();
    struct Case
    {
        const char *what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"another tag", changed(0, 'X')},
        {"cut in the text", cut(22)},
        {"cut in a property", cut(good.size() - 1)},
        {"a byte too many",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"a text longer than the bytes", changed(19, 0x7F)},
        {"present is neither 0 nor 1", changed(firstProperty, 2)},
        {"a format of 7 bits", changed(firstProperty + 5, 7)},
        {"no clock",
         [&] {
             auto b = good;
             std::memset(b.data() + 4, 0, 4);
             return b;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(TitleMark::decode(c.bytes.data(), c.bytes.size()));
    }
    EXPECT_FALSE(TitleMark::decode(nullptr, 0));
}

} // namespace
