// TMain: the main clock window, with its speed bar, clock panel, menus and the once-a-second tick.
#pragma once

#include "app/firing/AlarmHost.h"
#include "app/tick/ClockFrame.h"
#include "app/application/ClockServices.h"
#include "app/tick/ClockTick.h"
#include "app/settings/SettingsLoadHost.h"
#include "app/tick/TickHost.h"
#include "placement/Placemnt.h"
#include "voice/Announcer.h"

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <memory>

class AlarmActions;
class AlarmPasses;
class ClipSource;
class Clock;
class ClockPanel;
class Desktop;
class Launcher;
class QMenu;
class TAnalogClock;
class QToolButton;
class Sound;
struct ClockState;

class TMain : public QWidget, public TickHost, public SettingsLoadHost, public AlarmHost
{
    Q_OBJECT
public:
    TMain(ClockState &state, const ClockServices &services, QWidget *parent = nullptr);
    ~TMain() override;

    // The error a creation step raised, if any (shown once the window is up).
    const QString &creationError() const { return m_creationError; }

    // The request of a second copy: announce at the next tick, and come to the front.
    void announceRequest();
    // Closing without a user to ask: the session ends, a signal, the display goes away. Saves, reports
    // what failed on standard error, and ends the program.
    void closeForSession();
    // Whether the settings and alarms have been saved by a close.
    bool saved() const { return m_saved; }

    // SaveSettings: the settings file, then the alarm file. Returns false when something could not be
    // written (the message has been shown, or printed when interactive is false).
    bool SaveSettings(bool withPlacement = false, bool interactive = true);

    ClockTick &tick() { return m_tick; }
    ClockPanel *clockPanel() const { return Panel2; }
    QWidget *speedBar() const { return Panel1; }
    bool speedBarShown() const { return SpeedBarShown; }
    void toggleSpeedBar();

    // TickHost
    void setClockText(const std::string &text) override;
    void shrinkClockFont() override;
    void tickFinished() override;

    // SettingsLoadHost
    void showAnalogClock() override;
    void hideSpeedBar() override;
    void setAnalogHandsColor(TColor color) override;
    void setAnalogBackColor(TColor color) override;
    void setAnalogFaceColor(TColor color) override;
    TAnalogClock *analogClock() const { return AnalogClock1; }

    // AlarmHost
    void openMessageAlarm(const std::string &text, const std::string &waveFile) override;
    void openCdPlayer() override;
    void runDosLine(const std::string &program, const std::string &parameters) override;

    // State of the window.
    std::int16_t ClockHour() const { return m_tick.reading().ClockHour; }
    std::int16_t MaxFontHeight = 0;
    std::int16_t MaxTextWidth = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void FormCreate();
    void ApplyDisplaySettings();
    void MeasureRoom();
    void FitClockFont(FitMode mode);
    void ScaleFrame(ScaleRounding rounding);
    void refit(ScaleRounding rounding);
    void layoutPanels();
    void Timer1Timer();
    void armTimer();
    void buildSpeedBar();
    void buildMenus();
    void applyHints();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void CountUpClick();
    void CountDownClick();

    ClockState &m_state;
    ClockServices m_services;
    const Clock &m_clock;
    Sound &m_sound;
    Announcer m_announcer;
    ClockTick m_tick;

    QWidget *Panel1 = nullptr;
    QToolButton *SpeedButton[7] = {};
    ClockPanel *Panel2 = nullptr;
    TAnalogClock *AnalogClock1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QTimer Timer1;
    std::unique_ptr<TPlacement> Placement1;
    std::unique_ptr<QObject> m_hintFilter;

    // Alarm firing: the actions and the minute passes.
    std::unique_ptr<AlarmActions> m_alarmActions;
    std::unique_ptr<AlarmPasses> m_alarmPasses;

    bool SpeedBarShown = true;
    bool Rearranging = false;
    // The speed bar toggle's own window changes arrive after it has returned: until then the client
    // area is held where it was and no second fitting is made.
    QRect m_heldClientGeometry;
    QElapsedTimer m_holdClock;
    QSize m_fittedPanelSize;
    QString m_creationError;
    bool m_closePending = false;
    bool m_saved = false;
};
