// Command lines without a shell: splitting into words and turning a file name into a path.
#include "platform/launcher/CommandLine.h"

namespace CommandLine {

std::vector<std::string> split(std::string_view commandLine)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : commandLine) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true; // "" is an empty word of its own
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::optional<std::string> resolve(std::string_view name, std::string_view home)
{
    if (name.find('/') == std::string_view::npos)
        return std::nullopt;
    if (name.front() == '/')
        return std::string(name);
    // Without a home folder only absolute names are files.
    if (home.empty())
        return std::nullopt;
    if (name.starts_with("~/"))
        return std::string(home) + std::string(name.substr(1));
    return std::string(home) + "/" + std::string(name);
}

std::string expandHome(std::string_view word, std::string_view home)
{
    if (word.starts_with("~/") && !home.empty())
        return std::string(home) + std::string(word.substr(1));
    return std::string(word);
}

} // namespace CommandLine
