// The program's windows as the application object opens them; the widgets side implements it.
#pragma once

#include "core/firing/AlarmWindows.h"
#include "platform/HelpDesk.h"

#include <functional>
#include <string>

class WindowRegister : public HelpDesk, public AlarmWindows
{
public:
    virtual ~WindowRegister() = default;

    // One of each: an open one is raised (and restored when minimized) instead of a second being made.
    // The options dialog and the alarm editor are window-modal to the main window.
    virtual void openOptions() = 0;
    virtual void openAlarmEditor() = 0;
    void openCdPlayer() override = 0;
    // A new window each time; any number may be open.
    virtual void openTimerUp() = 0;
    virtual void openTimerDown() = 0;
    void openMessageAlarm(const std::string &text, const std::string &waveFile) override = 0;
    virtual void openAbout() = 0;
    // The help window at the topic of a help context number.
    void showHelp(int context) override = 0;
    // The application's error box: caption "Hora Vox", the error's text.
    virtual void showError(const std::string &text) = 0;
    // then() runs once no error box is open any more: at once when none is.
    virtual void whenErrorsRead(std::function<void()> then) = 0;
    // Tool tips for the whole program: none, the platform's, or balloons.
    virtual void setHints(bool showHints, bool balloons) = 0;
};
