// The register of the program's windows: one options dialog, one alarm editor, one CD player (each
// opened or raised), any number of timers and message alarms, the about box, help and the error box.
#pragma once

#include "core/application/WindowRegister.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class Application;

class ProgramWindows : public WindowRegister
{
public:
    // main: the main window, which the dialogs are window-modal to and the error box is shown over.
    ProgramWindows(Application &app, QWidget *main);
    ~ProgramWindows() override;

    void openOptions() override;
    void openAlarmEditor() override;
    void openCdPlayer() override;
    void openTimerUp() override;
    void openTimerDown() override;
    void openMessageAlarm(const std::string &text, const std::string &waveFile) override;
    void openAbout() override;
    void showHelp(int context) override;
    void showError(const std::string &text) override;
    void whenErrorsRead(std::function<void()> then) override;
    void setHints(bool showHints, bool balloons) override;

    void setMainWindow(QWidget *main) { m_main = main; }

private:
    void keepTimer(QWidget *timer);

    Application &m_app;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_options;
    QPointer<QWidget> m_alarmEditor;
    QPointer<QWidget> m_cdPlayer;
    QPointer<QWidget> m_about;
    std::vector<QPointer<QWidget>> m_timers; // closed ones are null
    QPointer<QMessageBox> m_errorBox;        // the one error box, while it is up
    std::vector<std::function<void()>> m_afterErrors;
    // The error boxes' ends are heard through this, so none reaches a register that is gone.
    QObject m_boxWatch;
};
