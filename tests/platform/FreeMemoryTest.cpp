// The free resources from the kernel's memory figures: whole percent, rounded down, whatever the text;
// and followed on a thread of their own that tells only of a change.
#include "platform/FreeMemory.h"
#include "platform/FreeMemorySampler.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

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

namespace {

// Waits for a condition the sampler's thread makes true; false after five seconds.
template <typename Fn> bool eventually(Fn fn)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fn()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Writes the figures over the old ones in place, as the kernel's file is read through one open file.
void overwrite(const std::string &path, const std::string &text)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

} // namespace

TEST(FreeMemorySampler, TellsOnlyWhenTheWholePercentChanges)
{
    TempFolder folder;
    const std::string path = folder.write("meminfo", "MemTotal: 400 kB\nMemAvailable: 101 kB\n");
    std::mutex mutex;
    std::vector<int> told;
    FreeMemorySampler sampler(
        [&](int percent) {
            const std::lock_guard lock(mutex);
            told.push_back(percent);
        },
        std::chrono::milliseconds(2), path);
    EXPECT_EQ(sampler.percent(), 25); // read at once, before the first period
    const auto toldNow = [&] {
        const std::lock_guard lock(mutex);
        return told;
    };
    const auto samplesAfter = [&](unsigned more) {
        const unsigned from = sampler.samples();
        return eventually([&] { return sampler.samples() >= from + more; });
    };

    // Read again and again, the same percent: nobody is woken.
    ASSERT_TRUE(samplesAfter(5));
    EXPECT_EQ(toldNow(), std::vector<int>{});
    // Other figures within the same whole percent: still nobody.
    overwrite(path, "MemTotal: 400 kB\nMemAvailable: 103 kB\n");
    ASSERT_TRUE(samplesAfter(5));
    EXPECT_EQ(toldNow(), std::vector<int>{});
    // Another percent: told once, with it.
    overwrite(path, "MemTotal: 400 kB\nMemAvailable: 399 kB\n");
    ASSERT_TRUE(eventually([&] { return !toldNow().empty(); }));
    ASSERT_TRUE(samplesAfter(5));
    EXPECT_EQ(toldNow(), std::vector<int>{99});
    EXPECT_EQ(sampler.percent(), 99);
}

TEST(FreeMemorySampler, StopsAtOnceMidPeriod)
{
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    {
        FreeMemorySampler sampler([](int) {}, std::chrono::hours(1),
                                  folder.write("meminfo", "MemTotal: 4 kB\nMemAvailable: 1 kB\n"));
        EXPECT_EQ(sampler.percent(), 25);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}
