// The close sequence: ask (the save point), the boxes answered, the DOS line, the session's end.
#include "core/application/CloseSequence.h"

#include "core/application/ClosingWindow.h"
#include "platform/ProgramRestart.h"

#include <cstdio>

CloseSequence::CloseSequence(Host &host, ProgramRestart &restart) : m_host(host), m_restart(restart) {}

void CloseSequence::attach(ClosingWindow *window)
{
    m_window = window;
    m_alive = window ? std::make_shared<bool>(true) : nullptr;
}

bool CloseSequence::windowClosing()
{
    if (m_saved)
        return true;
    if (m_host.tickBusy()) {
        // The tick is speaking; the close is carried out when it has finished.
        m_closePending = true;
        return false;
    }
    m_host.beep();
    // The placement goes into the same write of the settings file; a minimized window's is kept.
    if (m_window && !m_window->writePlacement()) {
        refused();
        return false;
    }
    // Only alarms that could not be written keep the window open (the user may make room and try
    // again); a settings file that could not be written, or an alarm file that could not be read at
    // start-up and so is never written, has been reported, and the close goes on.
    const ClockState::SaveErrors errors = m_host.savePoint(SaveReport::Box);
    if (errors.alarmWriteFailed) {
        refused();
        return false;
    }
    m_saved = true;
    // What could not be saved is read before the clock goes: the close ends once its boxes are
    // answered (a box that went with the window would be gone before anyone read it).
    if (!errors.empty() && m_host.whenErrorsRead([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (!alive.expired())
                finish();
        }))
        return false;
    finish();
    return true;
}

void CloseSequence::finish()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_window)
        m_window->hideWindow();
    accepted();
    // The program ends with the main window, whatever other windows are open.
    if (m_window)
        m_window->endProgram(ClosingWindow::End::AfterEvents);
}

void CloseSequence::tickFinished()
{
    if (m_closePending && m_window) {
        m_closePending = false;
        m_window->closeWindow();
    }
}

void CloseSequence::closeForProgram(const std::string &program, const std::string &parameters)
{
    // The program runs once the clock has saved and closed; a close that is refused runs nothing.
    m_dosLine.emplace(program, parameters);
    if (m_window)
        m_window->closeWindow();
}

void CloseSequence::saveWithoutAsking()
{
    // A placement that cannot be read is left out; the files are saved all the same.
    if (m_window)
        m_window->writePlacement();
    m_host.savePoint(SaveReport::StandardError);
}

void CloseSequence::sessionEnds()
{
    if (m_saved) {
        // Saved by a close whose error boxes are still up: the session does not wait for them.
        if (!m_closed)
            finish();
        return;
    }
    saveWithoutAsking();
    m_saved = true;
    accepted();
    // The event loop ends without asking the windows again, so one save attempt is the last.
    if (m_window)
        m_window->endProgram(ClosingWindow::End::Now);
}

void CloseSequence::commitForSession()
{
    // Should the session end after all, the program is then told to quit.
    if (!m_saved)
        saveWithoutAsking();
}

void CloseSequence::endWithoutAsking()
{
    if (m_saved)
        return;
    saveWithoutAsking();
    m_saved = true;
}

void CloseSequence::saveAtExit()
{
    if (m_saved)
        return;
    if (m_window)
        m_window->writeLastPlacement();
    m_host.savePoint(SaveReport::StandardError);
}

void CloseSequence::accepted()
{
    m_closePending = false;
    m_host.restoreTitleBar();
    if (m_dosLine) {
        const auto [program, parameters] = *m_dosLine;
        m_dosLine.reset();
        if (!m_restart.runThenRestart(program, parameters))
            std::fprintf(stderr, "horavox: the program %s could not be started after closing\n",
                         program.c_str());
    }
}

void CloseSequence::refused()
{
    // The clock stays open, so the program it was to run while closed does not run at all.
    m_dosLine.reset();
}
