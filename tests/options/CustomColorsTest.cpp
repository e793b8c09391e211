// "CstmCol.Str": reading, writing back with other lines kept, empty slots, and the file on disk.
#include "options/CustomColors.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the text form of sixteen colour slots, named ColorA to ColorP, and the file that holds
// it. ReadCustomColors turns text into slots, and WriteCustomColors merges slots back into
// existing text; CustomColorsFile does both on disk, with save() returning an empty string on
// success and a message on failure. MergeDialogColors sits between the two and keeps empty slots
// apart from chosen white. An empty slot is stored as FFFFFFFF, a value no 24-bit colour can take,
// so 0 remains a real colour.
CustomColorSlots emptySlots()
{
    CustomColorSlots slots;
    slots.fill(kNoCustomColor);
    return slots;
}

TEST(CustomColorsTest, ReadsHexadecimalValuesAndTakesBadOnesForEmpty)
{
    // Names match in either case, as colorb shows. ColorQ would be a seventeenth slot and is
    // ignored.
    const CustomColorSlots slots = ReadCustomColors("[Colors]\r\n"
                                                    "ColorA=FF\r\n"
                                                    "colorb=c0c0c0\r\n"
                                                    "ColorC=FFFFFFFF\r\n"
                                                    "ColorD=navy\r\n"
                                                    "ColorE=\r\n"
                                                    "ColorF=123456789\r\n"
                                                    "ColorG=0\r\n"
                                                    "ColorG=FF\r\n"
                                                    "ColorQ=12\r\n");
    EXPECT_EQ(slots[0], 0xFF);
    EXPECT_EQ(slots[1], 0xC0C0C0);
    EXPECT_EQ(slots[2], kNoCustomColor);
    EXPECT_EQ(slots[3], kNoCustomColor) << "not hexadecimal";
    EXPECT_EQ(slots[4], kNoCustomColor) << "empty";
    EXPECT_EQ(slots[5], kNoCustomColor) << "more than 32 bits";
    EXPECT_EQ(slots[6], 0) << "the first line of a name counts";
    for (std::size_t i = 7; i < kCustomColorCount; ++i)
        EXPECT_EQ(slots[i], kNoCustomColor) << "no line, slot " << i;
}

TEST(CustomColorsTest, WritesEverySlotAndKeepsOtherLines)
{
    CustomColorSlots slots = emptySlots();
    slots[0] = 0x0000FF;
    slots[1] = 0;
    slots[15] = 0x00ABCDEF;
    // The first ColorB line is the one the reader uses, so it alone is rewritten, in its old
    // place. The second stays as it was and only gains the line ending it lacked.
    const std::string written = WriteCustomColors("; my colours\r\nColorB=zz\r\nOther=1\r\nColorB=11", slots);
    std::string expected = "; my colours\r\nColorB=0\r\nOther=1\r\nColorB=11\r\nColorA=FF\r\n";
    // Slots without a line are appended in order, A first, with the line ending the text already
    // uses. C to O are the thirteen empty ones.
    for (char slot = 'C'; slot <= 'O'; ++slot)
        expected += std::string("Color") + slot + "=FFFFFFFF\r\n";
    expected += "ColorP=ABCDEF\r\n";
    EXPECT_EQ(written, expected);
    // A new file has the sixteen lines in order.
    const std::string fresh = WriteCustomColors("", emptySlots());
    // Without earlier text to follow, lines end in a plain newline.
    EXPECT_EQ(fresh.rfind("ColorA=FFFFFFFF\n", 0), 0u);
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 16);
}

TEST(CustomColorsTest, ALastLineEndingInABareCarriageReturnKeepsTheLinesWrittenAfterIt)
{
    CustomColorSlots slots = emptySlots();
    slots[0] = 0x0000FF;
    const std::string written = WriteCustomColors("; mine\r", slots);
    // The missing newline is added after the carriage return. Without it ColorA=FF would run on
    // from the comment line and be lost on the next read.
    EXPECT_EQ(written.rfind("; mine\r\nColorA=FF\n", 0), 0u);
    EXPECT_EQ(ReadCustomColors(written), slots);
}

TEST(CustomColorsTest, RoundTripKeepsEmptySlotsEmpty)
{
    CustomColorSlots stored = emptySlots();
    stored[2] = 0x00FFFFFF; // a white the user chose
    stored[4] = 0x123456;
    // The dialog shows empty slots white; the user changed slot 4 and added a colour in slot 7.
    CustomColorSlots shown;
    // The mask turns the empty value FFFFFFFF into FFFFFF, the same white as the chosen one in
    // slot 2, so the shown value alone cannot tell them apart.
    for (std::size_t i = 0; i < kCustomColorCount; ++i)
        shown[i] = stored[i] & 0xFFFFFF;
    shown[4] = 0x00FF00;
    shown[7] = 0x0000FF;
    // A slot shown unchanged keeps its stored value: slot 0 stays empty and slot 2 stays white.
    // Slots 4 and 7 differ from what was stored and take the new colour.
    const CustomColorSlots merged = MergeDialogColors(stored, shown);
    EXPECT_EQ(merged[0], kNoCustomColor);
    EXPECT_EQ(merged[2], 0x00FFFFFF);
    EXPECT_EQ(merged[4], 0x00FF00);
    EXPECT_EQ(merged[7], 0x0000FF);
    EXPECT_EQ(ReadCustomColors(WriteCustomColors("", merged)), merged);
}

TEST(CustomColorsTest, FileIsCreatedWithOtherLinesKeptAndFailuresReported)
{
    TempFolder folder;
    CustomColorsFile file(folder.file(kCustomColorsFileName));
    EXPECT_EQ(file.load(), emptySlots()) << "no file: empty slots";
    CustomColorSlots slots = emptySlots();
    slots[1] = 0x808080;
    EXPECT_EQ(file.save(slots), "");
    EXPECT_EQ(file.load(), slots);

    folder.write(kCustomColorsFileName, "Keep=me\nColorA=navy\n");
    EXPECT_EQ(file.load()[0], kNoCustomColor);
    EXPECT_EQ(file.save(slots), "");
    const std::string text = folder.read(kCustomColorsFileName);
    // ColorA is rewritten where it stood and the lines without a place follow after it.
    EXPECT_EQ(text.rfind("Keep=me\nColorA=FFFFFFFF\nColorB=808080\n", 0), 0u) << text;

    // A file that cannot be read is not replaced; a folder that is not there cannot be written.
    TempFolder other;
    // A directory under the file's name cannot be read as a file by any user, root included, so
    // this does not depend on permissions.
    std::filesystem::create_directory(other.file(kCustomColorsFileName));
    const std::string unreadable = CustomColorsFile(other.file(kCustomColorsFileName)).save(slots);
    EXPECT_NE(unreadable.find("could not be saved"), std::string::npos) << unreadable;
    EXPECT_TRUE(std::filesystem::is_directory(other.file(kCustomColorsFileName)));
    // save() does not create the missing folder; the system's own error text reaches the caller.
    const std::string missing =
        CustomColorsFile(other.file("gone/" + std::string(kCustomColorsFileName))).save(slots);
    EXPECT_NE(missing.find("No such file or directory"), std::string::npos) << missing;
}

} // namespace

TEST(CustomColorsTest, AFifoInPlaceOfTheFileIsNamedAndNotWaitedOn)
{
    TempFolder folder;
    const std::string path = folder.file(kCustomColorsFileName);
    // Opening a FIFO for reading normally blocks until a writer comes, and here none ever does.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ::alarm(10); // a read that waits fails the test instead of holding it
    const CustomColorsFile file(path);
    EXPECT_EQ(file.load(), emptySlots());
    const std::string said = file.save(emptySlots());
    ::alarm(0);
    EXPECT_NE(said.find("could not be saved to " + path + ": it is a FIFO, not a regular file"),
              std::string::npos)
        << said;
    struct stat st
    {
    };
    // Looks at the path itself after the save: the FIFO must still be there and not have been
    // replaced by a regular file.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
