// Reads the kernel's memory figures by name ("MemTotal:   16303720 kB"), in one read of the file.
#include "platform/FreeMemory.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>

namespace {

// Works out the share of memory still available from the kernel's text. percent reads the file
// through a descriptor it keeps open between calls and passes the text to freeMemoryPercent, which
// looks up each figure with field. A file that cannot be read, or a total that is missing or zero,
// gives 0.
std::optional<std::uint64_t> field(std::string_view text, std::string_view name)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The colon must follow the name directly, so a longer name that begins the same way does
        // not match.
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':')
            continue;
        std::uint64_t value = 0;
        bool digits = false;
        for (const char c : line.substr(name.size() + 1)) {
            if (c >= '0' && c <= '9') {
                value = value * 10 + static_cast<std::uint64_t>(c - '0');
                digits = true;
            } else if (digits || (c != ' ' && c != '\t')) {
                break;
            }
        }
        if (digits)
            return value;
    }
    return std::nullopt;
}

} // namespace

int freeMemoryPercent(std::string_view meminfo)
{
    const auto total = field(meminfo, "MemTotal");
    if (!total || *total == 0)
        return 0;
    std::uint64_t available = 0;
    // Without MemAvailable, three other figures are added up instead, a missing one counting as 0.
    if (const auto a = field(meminfo, "MemAvailable")) {
        available = *a;
    } else {
        for (const char *name : {"MemFree", "Buffers", "Cached"})
            available += field(meminfo, name).value_or(0);
    }
    // The cap keeps the result within 100, and multiplying first keeps the fraction: 4 of 16 gives
    // 400 / 16 = 25.
    return static_cast<int>(std::min<std::uint64_t>(available, *total) * 100 / *total);
}

FreeMemory::FreeMemory(std::string path) : m_path(std::move(path)) {}

FreeMemory::~FreeMemory()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FreeMemory::percent()
{
    // The whole file is a little over 1 KiB; the fields needed are at its start.
    char buffer[4096];
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_fd < 0)
            m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return 0;
        // Reading at offset 0 lets the kept descriptor serve each call without seeking back.
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, 0);
        if (n > 0)
            return freeMemoryPercent(std::string_view(buffer, static_cast<std::size_t>(n)));
        // A file that could not be read once is opened anew.
        ::close(m_fd);
        // Resetting this makes the second attempt reopen the file and stops the destructor closing
        // the descriptor again.
        m_fd = -1;
    }
    return 0;
}
