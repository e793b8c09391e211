// What the clock tick shows in the main window: the clock text and its font.
#pragma once

#include <string>

class TickView
{
public:
    virtual ~TickView() = default;
    // The clock panel's text.
    virtual void setClockText(const std::string &text) = 0;
    // MeasureRoom, then FitClockFont in its shrink-only form.
    virtual void shrinkClockFont() = 0;
};
