// The custom colours file is written whole through the atomic replace; lines it does not own are kept.
#include "options/CustomColors.h"

#include "platform/AtomicFile.h"
#include "platform/ReadableFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

struct Line
{
    std::string_view text; // without the line end
    std::string_view end;
};

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        std::string_view end = newline == std::string_view::npos ? "" : "\n";
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            end = newline == std::string_view::npos ? "\r" : "\r\n";
        }
        lines.push_back({line, end});
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    }
    return lines;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The slot a line names, if any.
std::optional<std::size_t> slotOf(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    for (std::size_t slot = 0; slot < kCustomColorCount; ++slot) {
        if (sameName(line.substr(0, eq), CustomColorName(slot)))
            return slot;
    }
    return std::nullopt;
}

TColor hexValue(std::string_view value)
{
    if (value.empty() || value.size() > 8)
        return kNoCustomColor;
    std::uint32_t v = 0;
    for (const char c : value) {
        const char l = lower(c);
        if (l >= '0' && l <= '9')
            v = v * 16 + static_cast<std::uint32_t>(l - '0');
        else if (l >= 'a' && l <= 'f')
            v = v * 16 + static_cast<std::uint32_t>(l - 'a' + 10);
        else
            return kNoCustomColor;
    }
    return static_cast<TColor>(v);
}

std::string lineOf(std::size_t slot, TColor value)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return CustomColorName(slot) + "=" + hex;
}

} // namespace

std::string CustomColorName(std::size_t slot)
{
    return std::string("Color") + static_cast<char>('A' + slot);
}

CustomColorSlots ReadCustomColors(std::string_view text)
{
    CustomColorSlots slots;
    slots.fill(kNoCustomColor);
    std::array<bool, kCustomColorCount> seen{};
    for (const Line &line : splitLines(text)) {
        const auto slot = slotOf(line.text);
        // The first line of a name is the one that counts, as it is the one written back.
        if (!slot || seen[*slot])
            continue;
        seen[*slot] = true;
        slots[*slot] = hexValue(line.text.substr(line.text.find('=') + 1));
    }
    return slots;
}

std::string WriteCustomColors(std::string_view text, const CustomColorSlots &slots)
{
    const std::vector<Line> lines = splitLines(text);
    const std::string newline = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
    std::array<bool, kCustomColorCount> written{};
    std::string out;
    for (const Line &line : lines) {
        const auto slot = slotOf(line.text);
        if (slot && !written[*slot]) {
            written[*slot] = true;
            out += lineOf(*slot, slots[*slot]);
        } else {
            out += line.text;
        }
        // A last line without its end gets one; a bare CR there is made a CR LF, or the line written
        // after it would run on in it and be lost.
        out += line.end.empty() ? newline : line.end == "\r" ? std::string("\r\n") : std::string(line.end);
    }
    for (std::size_t slot = 0; slot < kCustomColorCount; ++slot) {
        if (!written[slot])
            out += lineOf(slot, slots[slot]) + newline;
    }
    return out;
}

CustomColorSlots MergeDialogColors(const CustomColorSlots &stored, const CustomColorSlots &shown)
{
    CustomColorSlots merged;
    for (std::size_t i = 0; i < kCustomColorCount; ++i)
        merged[i] = (stored[i] & 0xFFFFFF) == (shown[i] & 0xFFFFFF) ? stored[i] : shown[i];
    return merged;
}

namespace {

// The file's text; nullopt with errno set when it exists but cannot be read, empty when missing.
std::optional<std::string> readWhole(const std::string &path)
{
    // Only a regular file is read: a FIFO in its place would hold the clock for ever.
    const int fd = openReadableFile(path);
    if (fd < 0)
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return std::nullopt;
        }
        if (n == 0)
            break;
        text.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

} // namespace

CustomColorSlots CustomColorsFile::load() const
{
    const auto text = readWhole(m_path);
    return ReadCustomColors(text ? *text : std::string());
}

std::string CustomColorsFile::save(const CustomColorSlots &slots) const
{
    const auto text = readWhole(m_path);
    int error = 0;
    if (!text)
        error = errno;
    else
        error = replaceFileAtomically(m_path, WriteCustomColors(*text, slots));
    if (error == 0)
        return {};
    return "The custom colours could not be saved to " + m_path + ": " + readErrorText(m_path, error);
}
