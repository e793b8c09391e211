// One disc of the disc catalogue as "CDNames.REc" keeps it: 1161 bytes, packed, little-endian.
#pragma once

#include "common/CountedString.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the record layout is read in place");

#pragma pack(push, 1)
struct TDiscRecord
{
    static constexpr int kNamedTracks = 20;  // names are kept for tracks 1..20 only
    static constexpr int kPlayListSize = 40; // entries of the play list
    static constexpr int kNameBytes = 50;

    // The key: three numbers the device reports, which together stand for the disc.
    std::int16_t Tracks = 0;
    std::uint32_t Track1Length = 0; // packed as the device gives lengths: minutes in the lowest byte
    std::uint32_t DiscLength = 0;
    CountedString<kNameBytes> DiscName;
    CountedString<kNameBytes> TrackNames[kNamedTracks]; // track 1 first
    // Zero-based track indexes (0 is track 1); -1 is empty, and the list ends at the first empty entry.
    std::int16_t PlayListEntries[kPlayListSize] = {};
};
#pragma pack(pop)

static_assert(sizeof(TDiscRecord) == 1161);
static_assert(offsetof(TDiscRecord, Tracks) == 0);
static_assert(offsetof(TDiscRecord, Track1Length) == 2);
static_assert(offsetof(TDiscRecord, DiscLength) == 6);
static_assert(offsetof(TDiscRecord, DiscName) == 10);
static_assert(offsetof(TDiscRecord, TrackNames) == 61);
static_assert(offsetof(TDiscRecord, PlayListEntries) == 1081);
