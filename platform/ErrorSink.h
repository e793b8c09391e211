// Where a window sends an error it cannot settle itself: the application's error box, also written to
// standard error.
#pragma once

#include <string>

class ErrorSink
{
public:
    virtual ~ErrorSink() = default;
    virtual void reportError(const std::string &text) = 0;
};
