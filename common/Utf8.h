// UTF-8 helpers: cutting texts at character boundaries, by bytes or by characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest prefix of text that holds at most maxBytes bytes and ends on a character boundary.
std::string_view utf8CutBytes(std::string_view text, std::size_t maxBytes);

// The first maxChars characters of text (a byte that is not valid UTF-8 counts as one character).
std::string_view utf8CutChars(std::string_view text, std::size_t maxChars);

// The number of characters, counted as utf8CutChars counts them.
std::size_t utf8Length(std::string_view text);

// The text as it can be shown: each byte that is not part of a valid UTF-8 character becomes U+FFFD.
// Valid text comes back unchanged.
std::string utf8Shown(std::string_view text);

// Whether every byte of text is part of a valid UTF-8 character.
bool utf8Valid(std::string_view text);

// Latin-1 text (each byte one character, U+0000 to U+00FF) in UTF-8.
std::string latin1ToUtf8(std::string_view text);

// Upper case of the ASCII letters only; other bytes stay as they are.
std::string asciiUpper(std::string_view text);
