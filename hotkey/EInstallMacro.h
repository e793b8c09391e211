// Raised when a hot key cannot be installed; the message is the engine's text.
#pragma once

#include <stdexcept>
#include <string>

class EInstallMacro : public std::runtime_error
{
public:
    explicit EInstallMacro(const std::string &message) : std::runtime_error(message) {}
};
