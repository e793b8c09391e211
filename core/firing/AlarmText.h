// How the clock reads an alarm's text: a file to start or play, a command line, or a message.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class AlarmLine {
    File,    // a program, document or sound named by the first word or by the whole text
    Cmd,     // CMD: changes the clock's voice settings
    Dos,     // DOS: runs a program while the clock is closed
    CdRom,   // CDROM: starts or stops the CD player
    Message, // anything else: shown in a message alarm window
};

class AlarmText
{
public:
    // The full path of the existing file a name stands for, or nothing. Only names that contain a
    // slash are asked about.
    using FileLookup = std::function<std::optional<std::string>(std::string_view name)>;

    // The same reading at the run and at the stop: the file test first, then the command words.
    AlarmText(std::string_view text, const FileLookup &lookup);

    AlarmLine line() const { return m_line; }
    const std::string &text() const { return m_text; }

    // The file the first word names (the first word as the command line is split, quotes grouping),
    // and the file the whole text names (either may be missing).
    const std::optional<std::string> &firstWordFile() const { return m_firstWordFile; }
    const std::optional<std::string> &wholeTextFile() const { return m_wholeTextFile; }

    // Whether the key word (in capitals) occurs anywhere in the text, in any letter case.
    bool hasKeyWord(std::string_view word) const;

    // The part before the first blank; empty when there is no blank.
    static std::string_view firstWord(std::string_view text);
    // The first three characters in capitals.
    static std::string commandWord(std::string_view text);

private:
    std::string m_text;
    std::string m_upper;
    std::optional<std::string> m_firstWordFile;
    std::optional<std::string> m_wholeTextFile;
    AlarmLine m_line = AlarmLine::Message;
};
