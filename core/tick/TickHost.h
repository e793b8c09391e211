// What the clock tick asks of the application around it: the title bar and the end of a tick that
// waited. The window's part of a tick goes to its TickView.
#pragma once

#include <string>

class TickHost
{
public:
    virtual ~TickHost() = default;
    // A tick that waited for its announcement has finished (a close request may now go on).
    virtual void tickFinished() {}
    // Step 2 with a title-bar option on: the title-bar step, with this tick's display text.
    virtual void titleBarStep(const std::string &displayText) { (void)displayText; }
    // Step 3 with a title-bar option on: the digital text was updated, the decorated title follows.
    virtual void titleBarDisplayStep() {}
};
