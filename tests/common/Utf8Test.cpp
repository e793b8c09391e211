// Cutting UTF-8 text to fit a field never splits a character.
#include "common/Utf8.h"
#include "common/CountedString.h"

#include <gtest/gtest.h>

TEST(Utf8, CutsAtCharacterBoundaries)
{
    const std::string text = "ab\xC3\xA9"
                             "c"; // "abéc"
    EXPECT_EQ(utf8CutBytes(text, 3), "ab");
    EXPECT_EQ(utf8CutBytes(text, 4), "ab\xC3\xA9");
    EXPECT_EQ(utf8CutChars(text, 3), "ab\xC3\xA9");
    EXPECT_EQ(utf8Length(text), 4u);
    // A byte that is not UTF-8 counts as one character and is kept as it is.
    EXPECT_EQ(utf8CutChars("a\xFF"
                           "b",
                           2),
              "a\xFF");
    EXPECT_EQ(utf8CutBytes("\xE2\x82", 5), "\xE2\x82");
}

TEST(Utf8, ShownTextReplacesEachByteThatIsNotUtf8)
{
    EXPECT_EQ(utf8Shown("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(utf8Shown("caf\xE9!"), "caf\xEF\xBF\xBD!");
    // A cut-off sequence and a lone continuation byte: one replacement for each byte.
    EXPECT_EQ(utf8Shown("\xE2\x82"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(utf8Shown(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8, TellsValidTextAndReadsLatin1)
{
    struct Case
    {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"caf\xE9", false},          // Latin-1
        {"\xE2\x82", false},         // cut off
        {"\xC0\xAF", false},         // overlong
        {"\xF5\x80\x80\x80", false}, // past U+10FFFF
    };
    for (const Case &c : cases)
        EXPECT_EQ(utf8Valid(c.text), c.valid) << c.text;
    EXPECT_EQ(latin1ToUtf8("caf\xE9 \xFF"), "caf\xC3\xA9 \xC3\xBF");
}

TEST(CountedString, StoresCutTextAndReadsAnyLengthByte)
{
    CountedString<5> s;
    s.assign("abcd\xC3\xA9");
    EXPECT_EQ(s.length, 4);
    EXPECT_EQ(s.str(), "abcd");
    s.length = 200; // a damaged length byte reads as the whole field
    EXPECT_EQ(s.bytes().size(), 5u);
}
