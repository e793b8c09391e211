// The input/output error of the record files: what failed, the system's reason and its error number.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

class EInOutError : public std::runtime_error
{
public:
    // what: what could not be done ("The alarm file /x/Alarm.REc could not be written"); the message
    // goes on with the system's reason and "(I/O error N)".
    EInOutError(int errorCode, const std::string &what)
        : std::runtime_error(what + ": " + std::strerror(errorCode) + " (I/O error " +
                             std::to_string(errorCode) + ")"),
          m_errorCode(errorCode)
    {}
    int errorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};
