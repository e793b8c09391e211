// What the audio callback plays: one sound at a time, the sounds it cut off fading out under it, and
// the stream under them all.
#pragma once

#include "platform/sound/StreamBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SoundMixer
{
public:
    // Interleaved stereo samples at the device rate.
    using Pcm = std::shared_ptr<const std::vector<std::int16_t>>;

    // A sound cut off by the next one fades out over 5 ms instead of stopping with a click.
    static constexpr int kRampFrames = 220;
    // Sounds cut off while others still fade: beyond this many the oldest one stops at once.
    static constexpr std::size_t kMaxFading = 8;
    // The stream queues up to two seconds.
    static constexpr std::size_t kStreamFrames = 2 * 44100;

    SoundMixer();

    // Starts a sound; what plays now fades out under it. id names it in ended().
    void start(std::uint64_t id, Pcm pcm);

    // Fills frames of stereo output. Sounds that ended in the buffer before this one (which has
    // therefore been handed to the device) are appended to delivered.
    void mix(std::int16_t *out, int frames, std::vector<std::uint64_t> &delivered);

    // Whether any sound still plays or waits to be reported (the stream aside).
    bool busy() const;

    // The streaming channel, mixed under the sounds.
    StreamBuffer &stream() { return m_stream; }

private:
    struct Track
    {
        std::uint64_t id = 0;
        Pcm pcm;
        std::size_t frame = 0;
        int rampLeft = 0; // frames of fade left; used for the fading tracks only
    };

    bool m_hasCurrent = false;
    Track m_current;
    std::vector<Track> m_fading;
    std::vector<std::uint64_t> m_endedInLastBuffer;
    std::vector<std::int32_t> m_accumulator;
    StreamBuffer m_stream;
};
