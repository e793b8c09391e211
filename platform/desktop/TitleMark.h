// The mark a clock leaves on a window whose title it decorates: which clock wrote the title, what it
// wrote, and the window's own title properties, so that another clock, or this one started again after
// a crash, knows the decoration for what it is and can give the window its own title back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One title property of a window as the server holds it; absent is not the same as empty.
struct TitleProperty
{
    bool present = false;
    std::uint32_t type = 0; // an atom
    std::uint8_t format = 8;
    std::vector<std::uint8_t> bytes;

    bool operator==(const TitleProperty &) const = default;
};

// _NET_WM_NAME, then WM_NAME.
using TitleProperties = std::array<TitleProperty, 2>;
constexpr std::size_t kNetWmName = 0;
constexpr std::size_t kWmName = 1;

struct TitleMark
{
    std::uint32_t clock = 0; // a window of the clock that wrote the title; it lives as long as the clock
    // That run's own number, which the window carries too: a window id is handed out again once its
    // program has gone, often to the next copy of the same program.
    std::uint64_t run = 0;
    std::string written; // the title it wrote, UTF-8
    TitleProperties own; // the window's own title properties, whole

    bool operator==(const TitleMark &) const = default;

    std::vector<std::uint8_t> encode() const;
    // Any bytes: another program may have written the property. Nothing when they are not a mark.
    static std::optional<TitleMark> decode(const std::uint8_t *bytes, std::size_t size);
};
