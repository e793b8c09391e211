// The free resources from the kernel's memory figures: whole percent, rounded down, whatever the text.
#include "platform/FreeMemory.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

TEST(FreeMemory, PercentOfTheAvailableMemory)
{
    struct Case
    {
        const char *meminfo;
        int percent;
    } cases[] = {
        {"MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:   11519999 kB\n", 71},
        {"MemTotal:       16000000 kB\nMemAvailable:   11520000 kB\n", 72},
        {"MemTotal: 100 kB\nMemAvailable: 100 kB\n", 100},
        {"MemTotal: 100 kB\nMemAvailable: 250 kB\n", 100},
        // An old kernel without MemAvailable: free, buffers and cache.
        {"MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 200 kB\nSwapCached: 999 kB\n", 35},
        // Nothing to go by.
        {"", 0},
        {"MemTotal: 0 kB\nMemAvailable: 0 kB\n", 0},
        {"MemAvailable: 5 kB\n", 0},
        {"MemTotal:\tbroken\nMemAvailable: 5\n", 0},
        {"MemTotalX: 10 kB\nMemTotal: 10 kB\nMemAvailable: 5 kB", 50},
    };
    for (const Case &c : cases)
        EXPECT_EQ(freeMemoryPercent(c.meminfo), c.percent) << c.meminfo;
}

TEST(FreeMemory, ReadsTheFileAgainAtEveryCall)
{
    TempFolder folder;
    FreeMemory file(folder.write("meminfo", "MemTotal: 400 kB\nMemAvailable: 101 kB\n"));
    EXPECT_EQ(file.percent(), 25);
    folder.write("meminfo", "MemTotal: 400 kB\nMemAvailable: 399 kB\n");
    EXPECT_EQ(file.percent(), 99); // the same file, written anew: read again from its start
    EXPECT_EQ(FreeMemory(folder.file("missing")).percent(), 0);
    FreeMemory here;
    const int first = here.percent();
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 100);
    EXPECT_GT(here.percent(), 0);
}
