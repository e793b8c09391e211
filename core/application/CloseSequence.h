// The close of the clock, whichever way it comes, in one place: the user closes the main window (a
// beep, the save point, the boxes of what could not be saved answered first), the session ends or asks
// for our data, a signal or a lost display; and a DOS line's program, which runs only once the close
// has gone through. The main window only passes its close on and does what it is asked.
#pragma once

#include "core/application/ClockState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class ClosingWindow;
class ProgramRestart;

// How the save point tells what went wrong: the error box, or standard error when there is no user
// to ask.
enum class SaveReport { Box, StandardError };

class CloseSequence
{
public:
    // What the rest of the program does for the close.
    class Host
    {
    public:
        virtual ~Host() = default;
        // A tick waiting for its announcement: the close waits for it.
        virtual bool tickBusy() const = 0;
        virtual void beep() = 0;
        virtual ClockState::SaveErrors savePoint(SaveReport report) = 0;
        // then() runs once the error boxes are answered (at once when none is up). False when no
        // window can show errors: nothing is kept and nothing waits.
        virtual bool whenErrorsRead(std::function<void()> then) = 0;
        virtual void restoreTitleBar() = 0;
    };

    CloseSequence(Host &host, ProgramRestart &restart);

    // The main window, or nullptr once it is going away: nothing is asked of it after that, and a
    // close waiting for error boxes does not go on.
    void attach(ClosingWindow *window);

    // The main window is asked to close. True when it may go now; false when it stays (a tick is
    // speaking, the alarms could not be written, its placement could not be read) or the close goes
    // on once the error boxes are answered.
    bool windowClosing();
    // The tick has finished: a close that waited for it is carried out.
    void tickFinished();
    // A DOS line: the window closes, and the program runs once the close has gone through.
    void closeForProgram(const std::string &program, const std::string &parameters);

    // The session ends, or a signal: saves once (errors on standard error) and ends the program now.
    // After a close that waits for its error boxes, it ends without waiting for them.
    void sessionEnds();
    // The session asks for our data and may yet be cancelled: saves, asks nothing, and goes on.
    void commitForSession();
    // The program is about to end without a close: saves once, asks nothing.
    void endWithoutAsking();
    // exit() called from inside the toolkit (the display is gone): saves once, touching no window.
    void saveAtExit();

    // Whether a close or a session's end has saved the settings and alarms.
    bool saved() const { return m_saved; }

    // The two ends of a close: it went through (the title bar is given back, a DOS line's program
    // runs), or it was refused (that program does not run at all).
    void accepted();
    void refused();

private:
    void finish();
    void saveWithoutAsking();

    Host &m_host;
    ProgramRestart &m_restart;
    ClosingWindow *m_window = nullptr;
    // Expires when the window goes: a close waiting for its error boxes then does not go on.
    std::shared_ptr<bool> m_alive;
    bool m_saved = false;
    bool m_closed = false; // the close is carried out: the window is gone and the program ends
    bool m_closePending = false;
    // A DOS line waiting for the close: program and parameters.
    std::optional<std::pair<std::string, std::string>> m_dosLine;
};
