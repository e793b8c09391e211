// What the count-up and the count-down windows have in common: a small fixed window of its own
// (no parent, minimize box, freed when closed), the lowered display, the "Finished" and Help buttons,
// the description line and the one-second timer.
#pragma once

#include "platform/qt/DesignScale.h"
#include "timers/widgets/BeatTimer.h"
#include "timers/widgets/TimerDisplay.h"
#include "timers/widgets/TimerPictures.h"

#include <QString>
#include <QWidget>

#include <string>

class ElapsedClock;
class ErrorSink;
class Sound;
class QLabel;
class QLineEdit;
class QToolButton;

// What a timer window works with.
struct TimerContext
{
    ErrorSink &errors;
    const ElapsedClock &elapsed; // how long the timer has run, whatever the wall clock does
    Sound &sound;                // the count-down's alarm and beep
    std::string rateFile;        // "Timeup.Rec": the count-up timer's last hourly rates
};

class TimerWindow : public QWidget
{
    Q_OBJECT

public:
    // A control's hint, which is also its name for screen readers while it has no caption.
    static void setHint(QWidget *widget, const QString &hint);

    // The window's first showing (not its coming back from minimized).
    virtual void FormShow() = 0;
    // "Finished": closes the window, as its system menu does.
    void SpeedButton3Click();

    QToolButton *SpeedButton3 = nullptr; // "Finished"
    QToolButton *SpeedButton4 = nullptr; // "Help"
    QLineEdit *Edit1 = nullptr;          // the user's own note; never read or stored
    // Once a second, off at first; on the beat all running timer windows share.
    BeatTimer *Timer1 = nullptr;

protected:
    // helpContext: the window's, which its Help button opens; clientSize as designed at 96 dpi.
    TimerWindow(const TimerContext &context, const QString &objectName, const QString &caption,
                QSize clientSize, int helpContext);

    void showEvent(QShowEvent *event) override;
    // Whichever way the window is closed, its timer ends with it.
    void closeEvent(QCloseEvent *event) override;

    // A speed button: a picture, a hint; a toggle stays down until it is pressed again. It takes the
    // focus with Tab and is pressed with the space bar.
    enum class Toggle { No, Yes };
    QToolButton *speedButton(QWidget *parent, const QString &name, TimerPicture picture, const QString &hint,
                             const QRect &geometry, Toggle toggle = Toggle::No);
    // The lowered panel that shows the time (or the amount) in 27-pixel Arial digits.
    TimerDisplay *displayPanel(const QString &name, const QRect &geometry);
    // The window is shown (restored when minimized) and brought to the front.
    void bringToFront();

    TimerContext m_context;
    // The window is laid out in pixels at 96 dpi (geometries given to the helpers above included);
    // larger fonts grow it alike.
    DesignScale m_design{*this};

private:
    bool m_shown = false;
};
