// The input/output error of the record files: "I/O error %d" with the system's error number.
#pragma once

#include <stdexcept>
#include <string>

class EInOutError : public std::runtime_error
{
public:
    explicit EInOutError(int errorCode)
        : std::runtime_error("I/O error " + std::to_string(errorCode)), m_errorCode(errorCode)
    {}
    int errorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};
