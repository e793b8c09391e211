// The login entry: reading what the desktop entry on disk says, and writing or removing it.
#include "options/AutostartEntry.h"

#include "common/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/HomeFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kProgramName = "horavox";

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// One argument of an Exec line: quoted when it holds a character the line reserves, with the quoting
// escapes inside the quotes; a percent sign doubled, as it would otherwise begin a field code.
std::string execArgument(const std::string &argument)
{
    std::string escaped;
    bool reserved = false;
    for (const char c : argument) {
        if (std::strchr(" \t\n\"'\\><~|&;$*?#()`", c))
            reserved = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            escaped += '\\';
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return reserved ? '"' + escaped + '"' : escaped;
}

// A value of the file: a backslash is written as two (applied to the Exec line after its quoting).
std::string fileValue(const std::string &value)
{
    std::string written;
    for (const char c : value) {
        if (c == '\\')
            written += '\\';
        written += c;
    }
    return written;
}

// A path the file can hold: UTF-8 and no control characters.
bool writable(const std::string &path)
{
    if (path.empty() || utf8Shown(path) != path)
        return false;
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// Makes every missing folder of the path; 0 or the errno of the first one that could not be made.
int makeFolders(const std::string &path)
{
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string folder = path.substr(0, i);
        struct stat st
        {
        };
        if (::stat(folder.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            continue;
        }
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

} // namespace

AutostartEntry::AutostartEntry(std::string folder, std::string program)
    : m_folder(std::move(folder)), m_path(m_folder + "/" HORAVOX_APP_ID ".desktop"),
      m_program(std::move(program))
{}

std::optional<std::string> AutostartEntry::userFolder()
{
    // A relative XDG_CONFIG_HOME is not one: the XDG rules say to ignore it.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/autostart";
    if (const auto home = homeFolder())
        return *home + "/.config/autostart";
    return std::nullopt;
}

std::vector<std::string> AutostartEntry::execWords(const std::string &value)
{
    // The file's string escapes first ("\\" is one backslash, "\s" a space), then the line's quoting.
    std::string line;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            line += value[i];
            continue;
        }
        const char c = value[++i];
        line += c == 's' ? ' ' : c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '%' && i + 1 < line.size() && line[i + 1] == '%') {
            word += line[++i];
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

AutostartEntry::State AutostartEntry::read() const
{
    // A folder of that name, or a file that cannot be read, starts nothing.
    struct stat st
    {
    };
    if (::stat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    std::ifstream in(m_path);
    if (!in)
        return {};
    State state{true, false};
    bool inMainGroup = false;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            state.on = false;
        } else if (key == "Exec") {
            const auto words = execWords(value);
            state.minimized =
                words.size() > 1 && std::find(words.begin() + 1, words.end(), "-iconic") != words.end();
        }
    }
    if (!state.on)
        state.minimized = false;
    return state;
}

std::string AutostartEntry::text(bool minimized) const
{
    // A path the file cannot hold is replaced by the program's name, found on the session's PATH.
    const std::string program = writable(m_program) ? m_program : kProgramName;
    std::string exec = execArgument(program);
    if (minimized)
        exec += " -iconic";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Hora Vox\n"
           "Comment=Starts the talking clock when you log in\n"
           "Exec=" +
           fileValue(exec) +
           "\n"
           "TryExec=" +
           fileValue(program) +
           "\n"
           "Icon=" HORAVOX_APP_ID "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

AutostartEntry::Outcome AutostartEntry::choose(State wanted) const
{
    Outcome outcome;
    if (wanted.on) {
        int error = makeFolders(m_folder);
        if (error == 0)
            error = replaceFileAtomically(m_path, text(wanted.minimized));
        if (error != 0)
            outcome.failure = "Hora Vox cannot be set to start when you log in: the folder " + m_folder +
                              " cannot be written (" + std::strerror(error) + ").";
    } else if (::unlink(m_path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) {
        outcome.failure = "Hora Vox still starts when you log in: " + m_path + " cannot be removed (" +
                          std::strerror(errno) + ").";
    }
    outcome.state = read();
    return outcome;
}
