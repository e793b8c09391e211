// Command lines split without a shell, and file names turned into paths by the slash rule.
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

using Words = std::vector<std::string>;

TEST(CommandLine, Split)
{
    const std::pair<const char *, Words> cases[] = {
        {"/opt/apps/editor /home/u/notes.txt", {"/opt/apps/editor", "/home/u/notes.txt"}},
        {"  a \t b  ", {"a", "b"}},
        {"/bin/x \"two words\" 'single quoted'", {"/bin/x", "two words", "single quoted"}},
        {"a\"b c\"d", {"a\"b", "c\"d"}}, // quotes inside a word are its own characters
        {"~/bin/q'uo\"te/prog arg", {"~/bin/q'uo\"te/prog", "arg"}},
        {"\"~/bin/sp ace/prog\" arg", {"~/bin/sp ace/prog", "arg"}},
        {"\"a b\"c'd' e", {"a bc'd'", "e"}},
        {"x \"\" y", {"x", "", "y"}},
        {"x \"it's\" 'say \"hi\"'", {"x", "it's", "say \"hi\""}},
        {"x \"unclosed quote", {"x", "unclosed quote"}},
        {"x $(rm -rf ~) ; y | z", {"x", "$(rm", "-rf", "~)", ";", "y", "|", "z"}},
        {"", {}},
    };
    for (const auto &[line, words] : cases)
        EXPECT_EQ(CommandLine::split(line), words) << line;
}

TEST(CommandLine, Resolve)
{
    EXPECT_EQ(CommandLine::resolve("/usr/bin/xclock", "/home/u"), "/usr/bin/xclock");
    EXPECT_EQ(CommandLine::resolve("~/bin/x", "/home/u"), "/home/u/bin/x");
    EXPECT_EQ(CommandLine::resolve("bin/x", "/home/u"), "/home/u/bin/x");
    // The "./" is kept: the name is joined to the home folder without being tidied.
    EXPECT_EQ(CommandLine::resolve("./x", "/home/u"), "/home/u/./x");
    // A name without a slash gives no path, and that includes a lone "~".
    EXPECT_FALSE(CommandLine::resolve("time", "/home/u"));
    EXPECT_FALSE(CommandLine::resolve("~", "/home/u"));
    EXPECT_FALSE(CommandLine::resolve("", "/home/u"));
    EXPECT_EQ(CommandLine::expandHome("~/a", "/home/u"), "/home/u/a");
    EXPECT_EQ(CommandLine::expandHome("a~/b", "/home/u"), "a~/b");
}
