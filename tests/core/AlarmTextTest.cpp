// Reading alarm texts: the file test first, then CMD, DOS and CDROM by their first three characters.
#include "core/firing/AlarmText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Case
{
    const char *text;
    AlarmLine line;
};

const std::set<std::string> kFiles = {"/opt/apps/editor", "/home/u/songs/tune.wav", "/home/u/bin/cmd",
                                      "/home/u/My Notes.txt", "/home/u/time"};

std::optional<std::string> lookup(std::string_view name)
{
    std::string path(name);
    if (path.starts_with("~/"))
        path = "/home/u" + path.substr(1);
    else if (!path.starts_with("/"))
        path = "/home/u/" + path;
    if (kFiles.contains(path))
        return path;
    return std::nullopt;
}

} // namespace

TEST(AlarmText, LinesInTheirOrderOfTests)
{
    const std::vector<Case> cases = {
        {"/opt/apps/editor /home/u/notes.txt", AlarmLine::File},
        {"/home/u/songs/tune.wav", AlarmLine::File},
        {"~/bin/cmd 15MIN", AlarmLine::File}, // the file test comes before the command words
        {"bin/cmd", AlarmLine::File},         // relative to the home folder
        {"/home/u/My Notes.txt", AlarmLine::File},
        {"/missing/editor now", AlarmLine::Message},
        {"time for tea", AlarmLine::Message}, // bare words are never files, even when one exists
        {"time", AlarmLine::Message},
        {"CMD 15MIN PLAYVOICE AFTER", AlarmLine::Cmd},
        {"cmdline", AlarmLine::Cmd},
        {"cm", AlarmLine::Cmd},
        {"d", AlarmLine::Cmd},
        {"MD", AlarmLine::Cmd},
        {"DOS /home/u/run.sh FULL", AlarmLine::Dos},
        {"o", AlarmLine::Dos},
        {"os", AlarmLine::Dos},
        {"Dosage", AlarmLine::Dos},
        {"CDROM SHUFFLE", AlarmLine::CdRom},
        {"r", AlarmLine::CdRom},
        {"ROMAN holiday", AlarmLine::CdRom},
        {"drop the kids", AlarmLine::CdRom},
        {"cdr", AlarmLine::CdRom},
        {"CDX", AlarmLine::Message},
        {"Meeting at ten", AlarmLine::Message},
        {"", AlarmLine::Message},
        {" ", AlarmLine::Message},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AlarmText(c.text, lookup).line(), c.line) << '"' << c.text << '"';
}

TEST(AlarmText, FilesFoundByFirstWordOrWholeText)
{
    const AlarmText program("/opt/apps/editor /home/u/notes.txt", lookup);
    EXPECT_EQ(program.firstWordFile(), "/opt/apps/editor");
    EXPECT_FALSE(program.wholeTextFile());

    const AlarmText spaced("~/My Notes.txt", lookup);
    EXPECT_FALSE(spaced.firstWordFile());
    EXPECT_EQ(spaced.wholeTextFile(), "/home/u/My Notes.txt");

    // The first word is the part before the first blank: a text without a blank has none.
    EXPECT_EQ(AlarmText::firstWord("/opt/apps/editor"), "");
    EXPECT_EQ(AlarmText::firstWord("a b c"), "a");
}

TEST(AlarmText, KeyWordsAnywhereInAnyCase)
{
    const AlarmText text("cmd after 15min playVoice", lookup);
    EXPECT_TRUE(text.hasKeyWord("AFTER"));
    EXPECT_TRUE(text.hasKeyWord("15MIN"));
    EXPECT_TRUE(text.hasKeyWord("5MIN"));
    EXPECT_TRUE(text.hasKeyWord("PLAYVOICE"));
    EXPECT_FALSE(text.hasKeyWord("BEFORE"));
    EXPECT_EQ(AlarmText::commandWord("cDrom"), "CDR");
}

TEST(AlarmText, LookupOnlyForNamesWithASlash)
{
    std::vector<std::string> asked;
    const AlarmText::FileLookup recording = [&](std::string_view name) {
        asked.emplace_back(name);
        return std::optional<std::string>();
    };
    AlarmText("write a letter", recording);
    EXPECT_TRUE(asked.empty());
    AlarmText("~/bin/x y", recording);
    EXPECT_EQ(asked, (std::vector<std::string>{"~/bin/x", "~/bin/x y"}));
}
