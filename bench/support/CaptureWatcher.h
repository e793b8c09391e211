// When each sample of SDL's disk-driver capture left the device: a thread stamps every growth of the
// file as it lands, so a sample's moment is the write time of its buffer plus its place in that buffer.
// The file must be written unbuffered (UnbufferedCapture.cpp), or writes land in 4 KiB steps.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CaptureWatcher
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 44100;
    static constexpr int kFrameBytes = 4; // 16-bit stereo
    // A sample louder than this (-66 dBFS) is speech: the clips hold digital silence around the words,
    // and their weakest onsets (the th of three) are above it.
    static constexpr int kSpeechLevel = 16;

    explicit CaptureWatcher(std::string path) : m_path(std::move(path)), m_thread([this] { run(); }) {}
    ~CaptureWatcher()
    {
        m_stop = true;
        m_thread.join();
    }
    CaptureWatcher(const CaptureWatcher &) = delete;
    CaptureWatcher &operator=(const CaptureWatcher &) = delete;

    std::uintmax_t size() const
    {
        struct stat st
        {
        };
        return ::stat(m_path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    }

    // The left channel from that byte on.
    std::vector<std::int16_t> left(std::uintmax_t from) const
    {
        std::ifstream in(m_path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples;
        for (std::size_t i = 0; i + 3 < bytes.size(); i += kFrameBytes) {
            samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                        static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        }
        return samples;
    }

    // When the first sample of speech after that byte left the device; nothing while there is none.
    std::optional<Clock::time_point> firstSpeechOut(std::uintmax_t from)
    {
        const std::vector<std::int16_t> out = left(from);
        const auto speech =
            std::find_if(out.begin(), out.end(), [](std::int16_t s) { return std::abs(s) > kSpeechLevel; });
        if (speech == out.end())
            return std::nullopt;
        const std::uintmax_t offset = from + std::uintmax_t(speech - out.begin()) * kFrameBytes;
        std::lock_guard lock(m_mutex);
        std::uintmax_t start = 0;
        for (const Write &w : m_writes) {
            if (w.end > offset) {
                const auto intoBuffer =
                    std::chrono::duration<double>(double(offset - start) / kFrameBytes / kRate);
                return w.at + std::chrono::duration_cast<Clock::duration>(intoBuffer);
            }
            start = w.end;
        }
        return std::nullopt; // read before the watcher saw the write
    }

    // Waits until nothing has been written for that long (the device is parked while nothing plays).
    bool waitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            {
                std::lock_guard lock(m_mutex);
                const Clock::time_point last = m_writes.empty() ? Clock::time_point{} : m_writes.back().at;
                if (Clock::now() - last >= quiet)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    struct Write
    {
        Clock::time_point at;
        std::uintmax_t end; // file size after the write
    };

    void run()
    {
        std::uintmax_t last = 0;
        while (!m_stop) {
            const std::uintmax_t now = size();
            if (now != last) {
                std::lock_guard lock(m_mutex);
                m_writes.push_back({Clock::now(), now});
                last = now;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Write> m_writes;
    std::thread m_thread;
};
