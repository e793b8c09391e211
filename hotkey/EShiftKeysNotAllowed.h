// Raised when the engine refuses a cancel or pause key with modifier flags; the message is the engine's text.
#pragma once

#include <stdexcept>
#include <string>

class EShiftKeysNotAllowed : public std::runtime_error
{
public:
    explicit EShiftKeysNotAllowed(const std::string &message) : std::runtime_error(message) {}
};
