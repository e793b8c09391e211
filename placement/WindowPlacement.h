// A window's placement as the settings file keeps it: ten integer keys in the window's section.
#pragma once

#include <cstdint>
#include <string>

class Profile;

// Show commands of the stored record.
enum ShowCommand : std::uint16_t {
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
};
// A minimized window that comes back maximized.
inline constexpr std::uint16_t WPF_RESTORETOMAXIMIZED = 2;

struct WindowPlacement
{
    std::uint16_t flags = 0;
    std::uint16_t showCmd = SW_SHOWNORMAL;
    std::int16_t minX = 0, minY = 0;
    std::int16_t maxX = 0, maxY = 0;
    // The normal rectangle: the window's client area on the screen (left, top, right, bottom).
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const WindowPlacement &) const = default;
};

// Reads the ten keys of section (defaults for missing ones).
WindowPlacement ReadPlacement(const Profile &profile, const std::string &section);
// Writes the ten keys in their order: flags and show command unsigned, the coordinates signed.
void WritePlacement(Profile &profile, const std::string &section, const WindowPlacement &placement);
