// What the clock tick asks of the main window.
#pragma once

#include <string>

class TickHost
{
public:
    virtual ~TickHost() = default;
    // The clock panel's text.
    virtual void setClockText(const std::string &text) = 0;
    // MeasureRoom, then FitClockFont in its shrink-only form.
    virtual void shrinkClockFont() = 0;
    // A tick that waited for its announcement has finished (a close request may now go on).
    virtual void tickFinished() {}
    // Step 2 with a title-bar option on: the title-bar step, with this tick's display text.
    virtual void titleBarStep(const std::string &displayText) { (void)displayText; }
    // Step 3 with a title-bar option on: the digital text was updated, the decorated title follows.
    virtual void titleBarDisplayStep() {}
};
