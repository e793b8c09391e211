// The free resources of this desktop: the share of memory still available, from /proc/meminfo.
#pragma once

#include <string>
#include <string_view>

// MemAvailable / MemTotal in whole percent, rounded down (0..100). A kernel without MemAvailable:
// MemFree + Buffers + Cached. Nothing to go by (no MemTotal): 0.
int freeMemoryPercent(std::string_view meminfo);

// The same for this machine, with one read of the file.
int readFreeMemoryPercent(const std::string &path = "/proc/meminfo");
