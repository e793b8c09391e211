// The free resources of this desktop: the share of memory still available, from /proc/meminfo.
#pragma once

#include <string>
#include <string_view>

// MemAvailable / MemTotal in whole percent, rounded down (0..100). A kernel without MemAvailable:
// MemFree + Buffers + Cached. Nothing to go by (no MemTotal): 0.
int freeMemoryPercent(std::string_view meminfo);

// The same for this machine, read once a second: the file stays open and is read again from its start
// (the kernel writes it anew for every read at offset 0).
class FreeMemory
{
public:
    explicit FreeMemory(std::string path = "/proc/meminfo");
    ~FreeMemory();
    FreeMemory(const FreeMemory &) = delete;
    FreeMemory &operator=(const FreeMemory &) = delete;

    // 0 when the file cannot be read.
    int percent();

private:
    std::string m_path;
    int m_fd = -1;
};
