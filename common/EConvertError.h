// A conversion of stored or typed text to a number that failed.
#pragma once

#include <stdexcept>
#include <string>

class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;

    static EConvertError notInteger(const std::string &text)
    {
        return EConvertError("'" + text + "' is not a valid integer value");
    }
    static EConvertError notFloat(const std::string &text)
    {
        return EConvertError("'" + text + "' is not a valid floating point value");
    }
};
