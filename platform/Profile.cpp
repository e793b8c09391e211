// Line-based INI handling that leaves every line it does not change exactly as it found it.
#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/ReadableFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The result is a view into the same characters, so it is good only as long as the text behind s.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A carriage return can still be in a line's text: parse() takes it off only before a newline,
    // so a last line ending in a bare "\r" keeps it.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Folds only A to Z, whatever the locale; bytes outside ASCII must match exactly.
bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// "[Name]" gives Name; anything else is not a header.
bool sectionName(std::string_view line, std::string_view &name)
{
    line = trim(line);
    if (line.size() < 2 || line.front() != '[')
        return false;
    // The first bracket closes the name and what follows it is ignored: "[ Alarm ] x" gives
    // "Alarm", and "[]" gives an empty name.
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    name = trim(line.substr(1, close - 1));
    return true;
}

// Blank lines, lines starting with ';', lines without '=' and lines with nothing before it are no
// entries. Both results are views into line. Use them only on true, since key and value may have
// been set before a false.
bool entry(std::string_view line, std::string_view &key, std::string_view &value)
{
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';')
        return false;
    // The first '=' divides, so "a=b=c" has the key "a" and the value "b=c".
    const auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return !key.empty();
}

} // namespace

Profile::Profile(std::string path) : m_path(std::move(path)) {}

namespace {

// The whole file, or nothing with errno set; a missing file reads as empty.
bool readWholeFile(const std::string &path, std::string &data)
{
    data.clear();
    const int fd = openReadableFile(path);
    if (fd < 0)
        return errno == ENOENT;
    char buf[8192];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Closing may change errno, which has to tell the caller why the read failed.
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace

// Joining text and end of every line gives back data exactly, which is what lets save() keep
// untouched lines. "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}; a file that ends in a newline
// gets no extra empty line.
std::vector<Profile::Line> Profile::parse(const std::string &data)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        const auto nl = data.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(Line{data.substr(start), std::string()});
            break;
        }
        // The test against start keeps the look back inside this line, also when the newline is
        // the first character of the data.
        const bool crlf = nl > start && data[nl - 1] == '\r';
        lines.push_back(Line{data.substr(start, nl - start - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
        start = nl + 1;
    }
    return lines;
}

// Entries written but not yet saved are dropped along with the lines.
bool Profile::load()
{
    m_lines.clear();
    m_pending.clear();
    m_dirty = false;
    m_loadError = 0;
    std::string data;
    if (!readWholeFile(m_path, data)) {
        // Zero means success to save(), so a failure must be stored as some other number even if
        // errno is 0.
        m_loadError = errno ? errno : EIO;
        errno = m_loadError;
        return false;
    }
    m_lines = parse(data);
    return true;
}

std::string Profile::loadErrorText() const
{
    return readErrorText(m_path, m_loadError);
}

// With a section name present twice, the first header is the one read and written.
int Profile::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view name;
        if (sectionName(m_lines[i].text, name) && equalNoCase(name, trim(section)))
            return static_cast<int>(i);
    }
    return -1;
}

// One past the section's last line: the index of the next header, or the number of lines for the
// last section.
int Profile::sectionEnd(int header) const
{
    std::size_t i = static_cast<std::size_t>(header) + 1;
    std::string_view name;
    while (i < m_lines.size() && !sectionName(m_lines[i].text, name))
        ++i;
    return static_cast<int>(i);
}

int Profile::findKey(int header, std::string_view key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        std::string_view k, v;
        if (entry(m_lines[static_cast<std::size_t>(i)].text, k, v) && equalNoCase(k, trim(key)))
            return i;
    }
    return -1;
}

bool Profile::hasKey(std::string_view section, std::string_view key) const
{
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

// An entry with nothing after '=' is present and gives "", not the default.
std::string Profile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    const int header = findSection(section);
    if (header < 0)
        return std::string(defaultValue);
    const int line = findKey(header, key);
    if (line < 0)
        return std::string(defaultValue);
    std::string_view k, v;
    entry(m_lines[static_cast<std::size_t>(line)].text, k, v);
    return std::string(v);
}

unsigned Profile::readInt(std::string_view section, std::string_view key, unsigned defaultValue) const
{
    // Asked separately because a present but empty value must give 0, and the text alone could not
    // tell it from a missing key.
    if (!hasKey(section, key))
        return defaultValue;
    const std::string value = readString(section, key, "");
    unsigned result = 0;
    for (const char c : value) {
        // "12abc" gives 12, "-5" gives 0.
        if (c < '0' || c > '9')
            break;
        result = result * 10u + static_cast<unsigned>(c - '0');
    }
    return result;
}

// The first line end found decides for all added lines, so a CRLF file stays CRLF.
std::string Profile::newline() const
{
    for (const Line &line : m_lines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\n";
}

void Profile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    // Recorded even when the copy in memory already holds this value, because save() replays it on
    // a file that may have changed since.
    m_pending.push_back(Write{std::string(section), std::string(key), std::string(value)});
    apply(section, key, value);
}

void Profile::apply(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string nl = newline();
    std::string text = std::string(trim(key)) + "=" + std::string(value);
    int header = findSection(section);
    if (header < 0) {
        if (!m_lines.empty()) {
            // Without a line end here the new header would be glued to the last line. Adding k=v
            // in a new section S to the unterminated file "a=1" gives "a=1\n\n[S]\nk=v\n".
            if (m_lines.back().end.empty())
                m_lines.back().end = nl;
            if (!trim(m_lines.back().text).empty())
                m_lines.push_back(Line{"", nl});
        }
        std::string headerLine(1, '[');
        headerLine.append(trim(section));
        headerLine.push_back(']');
        m_lines.push_back(Line{std::move(headerLine), nl});
        m_lines.push_back(Line{text, nl});
        m_dirty = true;
        return;
    }
    const int line = findKey(header, key);
    if (line >= 0) {
        // The line is written anew with the key as it is given now, as the profile routines did.
        Line &existing = m_lines[static_cast<std::size_t>(line)];
        // The whole line is compared, so "Key = 5" set to 5 again becomes "Key=5" and counts as a
        // change. Its line end is left alone.
        if (text != existing.text) {
            existing.text = text;
            m_dirty = true;
        }
        return;
    }
    // New entry: after the last non-blank line of the section.
    int at = sectionEnd(header);
    // Keeps the blank lines before the next header below the new entry. With "[A]", "a=1", "",
    // "[B]" the section ends at 3 and at moves to 2, right after "a=1". An empty section stops at
    // its header.
    while (at - 1 > header && trim(m_lines[static_cast<std::size_t>(at - 1)].text).empty())
        --at;
    // This reference is valid only until the insert below, so the missing line end is set first.
    Line &before = m_lines[static_cast<std::size_t>(at - 1)];
    if (before.end.empty())
        before.end = nl;
    m_lines.insert(m_lines.begin() + at, Line{text, nl});
    m_dirty = true;
}

bool Profile::save()
{
    if (m_loadError) {
        // A file that could not be read is never replaced by what was not read from it.
        errno = m_loadError;
        return false;
    }
    // Read the file again and write our entries into what it holds now, so that lines added by hand
    // or by another program while the clock ran are kept.
    std::string data;
    if (!readWholeFile(m_path, data))
        return false;
    // apply() works on m_lines, so the copy in memory is set aside and can come back if the
    // replacement fails.
    std::vector<Line> ours = std::move(m_lines);
    m_lines = parse(data);
    // Replayed in the order written, so the last value given to a key wins. If the file has
    // vanished, these entries are all it will hold.
    for (const Write &w : m_pending)
        apply(w.section, w.key, w.value);
    std::string out;
    for (const Line &line : m_lines)
        out += line.text + line.end;
    if (const int err = replaceFileAtomically(m_path, out)) {
        // Nothing written: keep what we had, and our entries for the next try.
        m_lines = std::move(ours);
        errno = err;
        return false;
    }
    // From here on m_lines is the merged content, so later reads also see lines others added to
    // the file.
    m_pending.clear();
    m_dirty = false;
    return true;
}
