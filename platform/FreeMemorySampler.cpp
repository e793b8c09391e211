// The sampler's thread sleeps on its own deadline (no event loop), keeps the file open and reads it
// with one pread each period; the toolkit's thread is woken only when there is something to show.
#include "platform/FreeMemorySampler.h"

#include <algorithm>
#include <pthread.h>
#include <utility>

FreeMemorySampler::FreeMemorySampler(Changed changed, std::chrono::milliseconds period, std::string path)
    : m_changed(std::move(changed)), m_period(period), m_file(std::move(path))
{
    m_percent.store(m_file.percent(), std::memory_order_relaxed);
    m_samples.store(1, std::memory_order_relaxed);
    m_thread = std::thread([this] { run(); });
}

FreeMemorySampler::~FreeMemorySampler()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void FreeMemorySampler::run()
{
    pthread_setname_np(pthread_self(), "free memory");
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Deadlines on a fixed beat, so the reads do not drift later by the time each one takes.
        // A thread held up for longer (a stopped process) goes on from now rather than catching up.
        next = std::max(next + m_period, std::chrono::steady_clock::now());
        if (m_wake.wait_until(lock, next, [this] { return m_stop; }))
            return;
        lock.unlock();
        const int now = m_file.percent();
        m_samples.fetch_add(1, std::memory_order_relaxed);
        if (m_percent.exchange(now, std::memory_order_relaxed) != now &&
            !m_quiet.load(std::memory_order_relaxed))
            m_changed(now);
        lock.lock();
    }
}
