// The free memory followed on a small thread of its own: the kernel's figures read once a period, and
// the caller told only when the whole percent shown has changed.
#pragma once

#include "platform/FreeMemory.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class FreeMemorySampler
{
public:
    // Called on the sampler's thread with the new percent; it must only hand the news on (post it to
    // the thread that acts on it).
    using Changed = std::function<void(int percent)>;

    // Reads the figures at once, so percent() holds from the start, then once every period.
    explicit FreeMemorySampler(Changed changed, std::chrono::milliseconds period = std::chrono::seconds(1),
                               std::string path = "/proc/meminfo");
    // Stops the thread and waits for it; changed is not called after this returns.
    ~FreeMemorySampler();
    FreeMemorySampler(const FreeMemorySampler &) = delete;
    FreeMemorySampler &operator=(const FreeMemorySampler &) = delete;

    // The percent read last (0 when the file cannot be read).
    int percent() const { return m_percent.load(std::memory_order_relaxed); }
    // Quiet, the figures are still read but nobody is told: for a pause too short to end the thread for.
    void setQuiet(bool quiet) { m_quiet.store(quiet, std::memory_order_relaxed); }
    // How many times the figures have been read since the start, the first read included.
    unsigned samples() const { return m_samples.load(std::memory_order_relaxed); }

private:
    void run();

    Changed m_changed;
    const std::chrono::milliseconds m_period;
    FreeMemory m_file; // only the thread reads it once it runs
    std::atomic<int> m_percent{0};
    std::atomic<unsigned> m_samples{0};
    std::atomic<bool> m_quiet{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};
