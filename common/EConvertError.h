// A conversion of stored or typed text to a number that failed.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    static EConvertError notInteger(const std::string &text)
    {
        return EConvertError("'" + shown(text) + "' is not a valid integer value");
    }
    static EConvertError notFloat(const std::string &text)
    {
        return EConvertError("'" + shown(text) + "' is not a valid floating point value");
    }

private:
    // Control bytes are written as \xNN: a NUL would end the message where it stands, and a line
    // break or an escape would garble the box that shows it.
    static std::string shown(const std::string &text)
    {
        std::string out;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                out += hex;
            } else {
                out += c;
            }
        }
        return out;
    }
};
