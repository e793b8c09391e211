// UTF-8 boundaries: a lead byte followed by its continuation bytes is one character.
#include "common/Utf8.h"

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length in bytes of the character starting at text[i]; malformed sequences count one byte.
std::size_t charLength(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    else if (c >= 0xE0)
        n = 3;
    else if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    // The 0xE0 branch above also catches 0xF5 and up; they count one byte here, as do stray
    // continuation bytes and 0xC0 and 0xC1.
    if (c >= 0xF5 || (c >= 0x80 && c < 0xC2))
        return 1;
    // A character cut off by the end of the text counts one byte, which also keeps text[i + k]
    // below in range.
    if (i + n > text.size())
        return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if (!isContinuation(static_cast<unsigned char>(text[i + k])))
            return 1;
    }
    return n;
}

} // namespace

std::string_view utf8CutBytes(std::string_view text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t n = charLength(text, end);
        // A character that would cross the limit is left out whole: "a" plus a two-byte character,
        // cut at 2 bytes, gives "a".
        if (end + n > maxBytes)
            break;
        end += n;
    }
    return text.substr(0, end);
}

std::string_view utf8CutChars(std::string_view text, std::size_t maxChars)
{
    std::size_t end = 0;
    // charLength returns at least 1 and never reaches past the end, so the loop finishes and end
    // stays a valid length.
    for (std::size_t count = 0; end < text.size() && count < maxChars; ++count)
        end += charLength(text, end);
    return text.substr(0, end);
}

std::size_t utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        i += charLength(text, i);
    return count;
}

std::string utf8Shown(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLength(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        // Valid characters from 0x80 up take two bytes or more, so a single high byte is
        // malformed. A three-byte character missing its last byte becomes two U+FFFD.
        if (n == 1 && c >= 0x80)
            out += "\xEF\xBF\xBD";
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

bool utf8Valid(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charLength(text, i);
        if (n == 1 && static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
        i += n;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        // The bytes of multi-byte characters all lie outside a to z, so they pass through intact.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}
