// Command lines without a shell: splitting into words and turning a file name into a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CommandLine {

// Blanks and tabs separate words; a double or single quote that begins a word groups it up to the
// same quote, and both are removed; a quote inside a word is a character of it. There are no escapes
// and nothing else is special. An unclosed quote runs to the end. This is the one reading of a command
// line: the alarm text's program word and the start of the program both use it.
std::vector<std::string> split(std::string_view commandLine);
// The first word as split() reads it, and the text after it and its blanks, as written.
std::pair<std::string, std::string> firstWordAndRest(std::string_view commandLine);
// split() of at most `most` words (0: all), and where in the line the reading stopped.
std::pair<std::vector<std::string>, std::size_t> split(std::string_view commandLine, std::size_t most);

// The path a name stands for: an absolute name as it is, "~/x" and a relative name with a slash in the
// home folder. A name without a slash stands for no file (it is never looked up on PATH).
std::optional<std::string> resolve(std::string_view name, std::string_view home);

// "~/x" in the home folder; any other word as it is.
std::string expandHome(std::string_view word, std::string_view home);

} // namespace CommandLine
