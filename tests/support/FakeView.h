// The main window for tests of the application object: records what it was asked to do.
#pragma once

#include "core/application/ClockView.h"

#include <string>
#include <vector>

class FakeView : public ClockView
{
public:
    void setClockText(const std::string &clockText) override { text = clockText; }
    void shrinkClockFont() override {}
    void ApplyDisplaySettings(DisplayForm form) override
    {
        log.push_back(form == DisplayForm::Creation ? "apply creation" : "apply options");
    }
    void setStayOnTop(bool onTop) override { log.push_back(onTop ? "on top" : "not on top"); }
    void RestorePlacement() override { log.push_back("restore placement"); }
    void bringToFront() override { log.push_back("front"); }
    void closeWindow() override { ++closeRequests; }
    bool writePlacement() override { return true; }
    void hideWindow() override {}
    void endProgram(End) override {}
    void showAnalogClock() override { log.push_back("analog"); }
    void hideSpeedBar() override { log.push_back("hide speed bar"); }

    std::string text;
    std::vector<std::string> log;
    int closeRequests = 0;
};
