// A ring of stereo frames with a count of what left it.
#include "platform/sound/StreamBuffer.h"

#include <algorithm>

// Holds stereo frames in a ring and counts those that leave it, mixed or dropped. Positions and
// sizes are in frames, hence the doubling at each sample access. begin gives a new id, and writes
// under an older one are refused.
StreamBuffer::StreamBuffer(std::size_t capacityFrames)
    : m_ring(2 * capacityFrames), m_capacity(capacityFrames)
{}

std::uint64_t StreamBuffer::begin()
{
    m_head = 0;
    m_size = 0;
    m_played = 0;
    m_open = true;
    return ++m_id;
}

// Discards what is queued but keeps the played count.
void StreamBuffer::end(std::uint64_t id)
{
    if (id != m_id)
        return;
    m_open = false;
    m_size = 0;
}

std::size_t StreamBuffer::write(std::uint64_t id, const std::int16_t *samples, std::size_t frames)
{
    if (id != m_id || !m_open)
        return 0;
    const std::size_t n = std::min(frames, m_capacity - m_size);
    for (std::size_t i = 0; i < n;) {
        // Runs split at the ring's end: with capacity 10, head 7 and size 2, three frames go to 9,
        // then 0 and 1.
        const std::size_t at = (m_head + m_size + i) % m_capacity;
        const std::size_t run = std::min(n - i, m_capacity - at);
        std::copy_n(samples + 2 * i, 2 * run, m_ring.begin() + 2 * at);
        i += run;
    }
    m_size += n;
    return n;
}

std::size_t StreamBuffer::mixInto(std::int32_t *accumulator, std::size_t frames)
{
    const std::size_t n = std::min(frames, m_size);
    for (std::size_t i = 0; i < n;) {
        const std::size_t run = std::min(n - i, m_capacity - m_head);
        const std::int16_t *src = m_ring.data() + 2 * m_head;
        for (std::size_t k = 0; k < 2 * run; ++k)
            accumulator[2 * i + k] += src[k];
        m_head = (m_head + run) % m_capacity;
        i += run;
    }
    m_size -= n;
    m_played += n;
    return n;
}

// Advances the stream as mixInto does, but without sound.
std::size_t StreamBuffer::drop(std::size_t frames)
{
    const std::size_t n = std::min(frames, m_size);
    m_head = (m_head + n) % m_capacity;
    m_size -= n;
    m_played += n;
    return n;
}
