// "CstmCol.Str": the colour dialog's 16 custom colours, one line "ColorA=FFFFFF" per slot.
#pragma once

#include "common/TColor.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr const char *kCustomColorsFileName = "CstmCol.Str";
inline constexpr std::size_t kCustomColorCount = 16;
// An empty slot; written as FFFFFFFF.
inline constexpr TColor kNoCustomColor = -1;

// Colour references 0x00BBGGRR, slot 0 to 15.
using CustomColorSlots = std::array<TColor, kCustomColorCount>;

// "ColorA" to "ColorP".
std::string CustomColorName(std::size_t slot);

// The slots a file's text gives: each its line's value read as a hexadecimal number. No line, an empty
// value, or one that is not a hexadecimal 32-bit number gives an empty slot. Names match in any case.
CustomColorSlots ReadCustomColors(std::string_view text);

// The file's text with every slot's line written, the value in upper-case hexadecimal digits without
// leading zeros; other lines stay as they were, lines that were missing are added at the end.
std::string WriteCustomColors(std::string_view text, const CustomColorSlots &slots);

// The slots after the colour dialog ran, from the colours it shows (0x00BBGGRR): a slot the dialog
// shows unchanged keeps what was stored (an empty slot shows white and stays empty), the others take
// the dialog's colour.
CustomColorSlots MergeDialogColors(const CustomColorSlots &stored, const CustomColorSlots &shown);

class CustomColorsFile
{
public:
    explicit CustomColorsFile(std::string path) : m_path(std::move(path)) {}
    const std::string &path() const { return m_path; }

    // The stored slots; all empty when there is no file or it cannot be read.
    CustomColorSlots load() const;
    // Reads the file again for its other lines and replaces it atomically. Returns the error's text,
    // empty when written; a file that exists but cannot be read is not replaced.
    std::string save(const CustomColorSlots &slots) const;

private:
    std::string m_path;
};
