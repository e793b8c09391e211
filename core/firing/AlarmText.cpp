// How the clock reads an alarm's text: a file to start or play, a command line, or a message.
#include "core/firing/AlarmText.h"

#include "common/Utf8.h"
#include "platform/CommandLine.h"

namespace {

std::optional<std::string> lookUp(std::string_view name, const AlarmText::FileLookup &lookup)
{
    // Bare words are never files: "time", "look" or "write" in a message must not start a program.
    if (name.find('/') == std::string_view::npos || !lookup)
        return std::nullopt;
    return lookup(name);
}

// A command word of one to three characters that occurs within the full word.
bool within(std::string_view commandWord, std::string_view fullWord)
{
    return !commandWord.empty() && fullWord.find(commandWord) != std::string_view::npos;
}

} // namespace

AlarmText::AlarmText(std::string_view text, const FileLookup &lookup)
    : m_text(text), m_upper(asciiUpper(text))
{
    // The program word as the launcher will read it, so that a text taken for a program is the one
    // that is started (quotes group a name with blanks; a quote inside a name is part of it).
    const std::vector<std::string> words = CommandLine::split(text);
    if (!firstWord(text).empty() && !words.empty())
        m_firstWordFile = lookUp(words.front(), lookup);
    m_wholeTextFile = lookUp(text, lookup);

    const std::string word = commandWord(text);
    if (m_firstWordFile || m_wholeTextFile)
        m_line = AlarmLine::File;
    else if (within(word, "CMD"))
        m_line = AlarmLine::Cmd;
    else if (within(word, "DOS"))
        m_line = AlarmLine::Dos;
    else if (within(word, "CDROM"))
        m_line = AlarmLine::CdRom;
    else
        m_line = AlarmLine::Message;
}

bool AlarmText::hasKeyWord(std::string_view word) const
{
    return m_upper.find(word) != std::string::npos;
}

std::string_view AlarmText::firstWord(std::string_view text)
{
    const auto blank = text.find(' ');
    return blank == std::string_view::npos ? std::string_view() : text.substr(0, blank);
}

std::string AlarmText::commandWord(std::string_view text)
{
    return asciiUpper(text.substr(0, 3));
}
