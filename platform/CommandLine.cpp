// Command lines without a shell: splitting into words and turning a file name into a path.
#include "platform/CommandLine.h"

namespace CommandLine {

std::vector<std::string> split(std::string_view commandLine)
{
    return split(commandLine, 0).first;
}

std::pair<std::string, std::string> firstWordAndRest(std::string_view commandLine)
{
    auto [words, end] = split(commandLine, 1);
    std::string_view rest = commandLine.substr(end);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    return {words.empty() ? std::string() : std::move(words.front()), std::string(rest)};
}

std::pair<std::vector<std::string>, std::size_t> split(std::string_view commandLine, std::size_t most)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (inWord) {
                words.push_back(std::move(word));
                if (words.size() == most)
                    return {std::move(words), i};
            }
            word.clear();
            inWord = false;
        } else if (!inWord && (c == '"' || c == '\'')) {
            // Only a quote that begins a word groups: one inside a word is a character of it, so a
            // path with a quote in a folder's name is read as it is written.
            quote = c;
            inWord = true; // "" is an empty word of its own
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return {std::move(words), commandLine.size()};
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
