// The placement keys. Coordinates are signed, so they are read as text rather than with the
// unsigned integer routine: a window left of the screen comes back where it was.
#include "placement/WindowPlacement.h"

#include "platform/Profile.h"

#include <cstdlib>

namespace {

// Carries a window's placement between its record and ten text keys in one profile section.
// ReadPlacement takes the flags and show command through the integer routine and the eight
// coordinates through readSigned, while WritePlacement turns each field back into decimal text.
// The two are tied together only by the key names, so a key renamed in one must be renamed in the
// other.
std::int16_t readSigned(const Profile &profile, const std::string &section, const char *key)
{
    const std::string text = profile.readString(section, key, "0");
    std::size_t i = 0;
    bool negative = false;
    // At most one sign is taken and blanks are not skipped, so "--5" and " 5" both give 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long value = 0;
    // The limit is tested before each digit, so value ends at 999999 at most (99999 * 10 + 9) and
    // cannot overflow a long.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000; ++i)
        value = value * 10 + (text[i] - '0');
    // The cast keeps the low 16 bits, so "65535" gives -1, as "-1" does.
    return static_cast<std::int16_t>(negative ? -value : value);
}

} // namespace

WindowPlacement ReadPlacement(const Profile &profile, const std::string &section)
{
    WindowPlacement p;
    p.flags = static_cast<std::uint16_t>(profile.readInt(section, "PlaceFlags", 0));
    p.showCmd = static_cast<std::uint16_t>(profile.readInt(section, "PlaceShowCmd", SW_SHOWNORMAL));
    p.minX = readSigned(profile, section, "PlaceMinPosX");
    p.minY = readSigned(profile, section, "PlaceMinPosY");
    p.maxX = readSigned(profile, section, "PlaceMaxPosX");
    p.maxY = readSigned(profile, section, "PlaceMaxPosY");
    p.left = readSigned(profile, section, "PlaceNormPosL");
    p.top = readSigned(profile, section, "PlaceNormPosT");
    p.right = readSigned(profile, section, "PlaceNormPosR");
    p.bottom = readSigned(profile, section, "PlaceNormPosB");
    return p;
}

void WritePlacement(Profile &profile, const std::string &section, const WindowPlacement &p)
{
    profile.writeString(section, "PlaceFlags", std::to_string(p.flags));
    profile.writeString(section, "PlaceShowCmd", std::to_string(p.showCmd));
    // A negative coordinate is written with its minus sign, which readSigned accepts: -8 becomes
    // "-8".
    profile.writeString(section, "PlaceMinPosX", std::to_string(p.minX));
    profile.writeString(section, "PlaceMinPosY", std::to_string(p.minY));
    profile.writeString(section, "PlaceMaxPosX", std::to_string(p.maxX));
    profile.writeString(section, "PlaceMaxPosY", std::to_string(p.maxY));
    profile.writeString(section, "PlaceNormPosL", std::to_string(p.left));
    profile.writeString(section, "PlaceNormPosT", std::to_string(p.top));
    profile.writeString(section, "PlaceNormPosR", std::to_string(p.right));
    profile.writeString(section, "PlaceNormPosB", std::to_string(p.bottom));
}
