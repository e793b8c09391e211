// The streaming channel's queue: CD audio written by the disc reader, taken by the audio callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Not locked itself: the sound device guards it with the lock its callback takes.
class StreamBuffer
{
public:
    explicit StreamBuffer(std::size_t capacityFrames);

    // A new stream replaces the last one: the queue is emptied and its played count starts at 0.
    std::uint64_t begin();
    // Ends the stream if it is the current one; what is queued is dropped.
    void end(std::uint64_t id);
    bool isOpen() const { return m_open; }

    // Queues frames of interleaved stereo; returns how many fitted (none for a stream that ended).
    std::size_t write(std::uint64_t id, const std::int16_t *samples, std::size_t frames);
    std::uint64_t played(std::uint64_t id) const { return id == m_id ? m_played : 0; }
    std::size_t queued() const { return m_size; }

    // Adds up to frames of the queue to the stereo accumulator; returns how many were taken.
    std::size_t mixInto(std::int32_t *accumulator, std::size_t frames);
    // Takes up to frames from the queue as if played (when there is no device to play them).
    std::size_t drop(std::size_t frames);

private:
    std::vector<std::int16_t> m_ring;
    std::size_t m_capacity;
    std::size_t m_head = 0; // frame index of the oldest queued frame
    std::size_t m_size = 0;
    std::uint64_t m_id = 0;
    std::uint64_t m_played = 0;
    bool m_open = false;
};
