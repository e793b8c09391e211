// Raised when the hook cannot be installed; the message is the engine's text.
#pragma once

#include <stdexcept>
#include <string>

class EHookError : public std::runtime_error
{
public:
    explicit EHookError(const std::string &message) : std::runtime_error(message) {}
};
