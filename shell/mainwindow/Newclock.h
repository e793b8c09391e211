// TMain: the main clock window, a view of the application object: it paints the clock, runs Timer1,
// asks the window register for what its buttons and menus open, and passes its close to the close
// sequence.
#pragma once

#include "core/application/ClockView.h"
#include "core/tick/ClockFrame.h"
#include "core/tick/TickSchedule.h"
#include "placement/widgets/Placemnt.h"
#include "platform/qt/WallClockTimer.h"

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class Application;
class ClockPanel;
class WindowRegister;
class QMenu;
class QToolButton;
class TAnalogClock;

class TMain : public QWidget, public ClockView
{
    Q_OBJECT
public:
    // Builds the window and runs its creation steps (FormCreate) through the application object.
    explicit TMain(Application &app, QWidget *parent = nullptr);
    ~TMain() override;

    // The error a creation step raised, if any (shown once the window is up).
    QString creationError() const;

    // The display has gone: the placement the window had last goes into the settings (only those, no
    // window is asked anything).
    void writeLastPlacement() override;

    ClockPanel *clockPanel() const { return Panel2; }
    QWidget *speedBar() const { return Panel1; }
    TAnalogClock *analogClock() const { return AnalogClock1; }
    bool speedBarShown() const { return SpeedBarShown; }
    void toggleSpeedBar();

    // ClockView
    void setClockText(const std::string &text) override;
    void shrinkClockFont() override;
    void ApplyDisplaySettings(DisplayForm form) override;
    void setStayOnTop(bool onTop) override;
    void RestorePlacement() override;
    void bringToFront() override;
    void closeWindow() override;
    bool writePlacement() override;
    void hideWindow() override;
    void endProgram(End when) override;
    void wakeNeedsChanged() override;
    void showAnalogClock() override;
    void hideSpeedBar() override;
    void setAnalogHandsColor(TColor color) override;
    void setAnalogBackColor(TColor color) override;
    void setAnalogFaceColor(TColor color) override;

    // State of the window.
    std::int16_t MaxFontHeight = 0;
    std::int16_t MaxTextWidth = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void showTime(const QString &text);
    // Gives the clock's one Tab stop to the display shown, the focus with it if the other had it.
    void takeClockTabStop();
    // The speed buttons' pictures, drawn for the bar's palette.
    void paintSpeedButtons();
    void MeasureRoom();
    void FitClockFont(FitMode mode);
    void ScaleFrame(ScaleRounding rounding);
    void refit(ScaleRounding rounding);
    void layoutPanels();
    void Timer1Timer();
    void armTimer();
    void buildSpeedBar();
    void buildMenus();
    bool isAnswerToTheToggle(const QRect &now) const;
    void updateMinimumSize();
    bool placementToWrite() const;
    void openWindow(void (WindowRegister::*open)());
    void showHelp(int context);
    void rememberPlacement();

    void SpeedButton4Click();

    Application &m_app;

    QWidget *Panel1 = nullptr;
    QToolButton *SpeedButton[7] = {};
    ClockPanel *Panel2 = nullptr;
    TAnalogClock *AnalogClock1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    // Timer1: re-armed after each tick for the next whole second, or the next whole minute when
    // nothing the clock shows changes in between.
    WallClockTimer Timer1;
    TickWake m_wake;
    std::unique_ptr<TPlacement> Placement1;
    // The placement as it was after the last move, resize or change of state: what is written when the
    // display goes away and the window can no longer be asked.
    std::optional<WindowPlacement> m_lastPlacement;
    QTimer m_placementMemo;

    bool SpeedBarShown = true;
    bool Rearranging = false;
    // The speed bar toggle's own window changes arrive after it has returned: until then the client
    // area is held where it was and no second fitting is made.
    QRect m_heldClientGeometry;
    QElapsedTimer m_holdClock;
    QSize m_fittedPanelSize;
    bool m_placementRestored = false;
    QRect m_shownGeometry; // where the window settled after it was first shown
    bool m_settleStarted = false;
};
