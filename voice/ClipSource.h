// Where the announcer gets its voice clips: whole WAV images by resource name.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ClipSource
{
public:
    virtual ~ClipSource() = default;
    // The clip of that name, matched without regard to letter case; nullptr when there is none.
    virtual std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view name) = 0;
};
