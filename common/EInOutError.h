// The input/output error of the record files: what failed, the system's reason and its error number.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

class EInOutError : public std::runtime_error
{
public:
    // what: what could not be done ("The alarm file /x/Alarm.REc could not be written"); the message
    // goes on with the reason (the system's, unless one is given) and "(I/O error N)".
    EInOutError(int errorCode, const std::string &what, const std::string &reason = {})
        : std::runtime_error(what + ": " + (reason.empty() ? std::string(std::strerror(errorCode)) : reason) +
                             " (I/O error " + std::to_string(errorCode) + ")"),
          m_errorCode(errorCode)
    {}
    int errorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};
