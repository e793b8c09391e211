// The CD device's time values: TMSF positions, packed lengths, and CD frames (75 a second).
#pragma once

#include <cstdint>

namespace CdTime {

// A position: byte 0 the track number, byte 1 minutes, byte 2 seconds, byte 3 frames.
using Tmsf = std::uint32_t;
// A length: byte 0 minutes, byte 1 seconds, byte 2 frames, byte 3 zero.
using Msf = std::uint32_t;

constexpr int kFramesPerSecond = 75;
constexpr int kFramesPerMinute = 60 * kFramesPerSecond;
// One CD frame (a 2352-byte sector) holds this many 44100 Hz stereo samples.
constexpr int kSamplesPerFrame = 588;

constexpr Tmsf tmsf(int track, int minutes, int seconds, int frames)
{
    return static_cast<Tmsf>(track & 0xff) | static_cast<Tmsf>(minutes & 0xff) << 8 |
           static_cast<Tmsf>(seconds & 0xff) << 16 | static_cast<Tmsf>(frames & 0xff) << 24;
}
constexpr int track(Tmsf t)
{
    return static_cast<int>(t & 0xff);
}
constexpr int minutes(Tmsf t)
{
    return static_cast<int>(t >> 8 & 0xff);
}
constexpr int seconds(Tmsf t)
{
    return static_cast<int>(t >> 16 & 0xff);
}
constexpr int frames(Tmsf t)
{
    return static_cast<int>(t >> 24 & 0xff);
}

// The position that many frames into a track. Minutes stop at 255, the most a byte holds.
constexpr Tmsf tmsfAt(int trackNumber, std::int64_t framesIntoTrack)
{
    const std::int64_t f = framesIntoTrack < 0 ? 0 : framesIntoTrack;
    if (f / kFramesPerMinute > 255)
        return tmsf(trackNumber, 255, 59, 74);
    return tmsf(trackNumber, static_cast<int>(f / kFramesPerMinute),
                static_cast<int>(f / kFramesPerSecond % 60), static_cast<int>(f % kFramesPerSecond));
}

// The frames a position is into its track.
constexpr std::int64_t framesIntoTrack(Tmsf t)
{
    return std::int64_t(minutes(t)) * kFramesPerMinute + seconds(t) * kFramesPerSecond + frames(t);
}

// A length of that many frames, packed.
constexpr Msf msf(std::int64_t length)
{
    const Tmsf t = tmsfAt(0, length);
    return static_cast<Msf>(t >> 8);
}
constexpr std::int64_t framesOfMsf(Msf length)
{
    return framesIntoTrack(static_cast<Tmsf>(length) << 8);
}

} // namespace CdTime
