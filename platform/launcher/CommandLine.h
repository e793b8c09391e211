// Command lines without a shell: splitting into words and turning a file name into a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

// Blanks and tabs separate words; double or single quotes group words and are removed; there are no
// escapes and nothing else is special. An unclosed quote runs to the end.
std::vector<std::string> split(std::string_view commandLine);

// The path a name stands for: an absolute name as it is, "~/x" and a relative name with a slash in the
// home folder. A name without a slash stands for no file (it is never looked up on PATH).
std::optional<std::string> resolve(std::string_view name, std::string_view home);

// "~/x" in the home folder; any other word as it is.
std::string expandHome(std::string_view word, std::string_view home);

} // namespace CommandLine
