// A fixed text field of the record files: one length byte, then N bytes of UTF-8 text.
#pragma once

#include "common/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#pragma pack(push, 1)
template <std::size_t N> struct CountedString
{
    static_assert(N >= 1 && N <= 255, "the length is one byte");

    std::uint8_t length = 0;
    char text[N] = {};

    // The stored bytes, as they are. A length byte beyond the field reads as the whole field.
    std::string_view bytes() const { return std::string_view(text, std::min<std::size_t>(length, N)); }
    std::string str() const { return std::string(bytes()); }

    // Stores text, cut at a character boundary to fit N bytes. Bytes after the text are zeroed.
    void assign(std::string_view value)
    {
        const std::string_view cut = utf8CutBytes(value, N);
        std::memset(text, 0, N);
        std::memcpy(text, cut.data(), cut.size());
        length = static_cast<std::uint8_t>(cut.size());
    }

    bool empty() const { return bytes().empty(); }
    bool operator==(std::string_view other) const { return bytes() == other; }
};
#pragma pack(pop)

static_assert(sizeof(CountedString<100>) == 101);
