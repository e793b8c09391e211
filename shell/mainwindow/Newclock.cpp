// The main window: the display settings, the speed bar toggle, the handlers, and the timer that runs
// the tick a few milliseconds after every wall-clock second (or minute, when nothing shown changes).
#include "shell/mainwindow/Newclock.h"

#include "common/TColor.h"
#include "controls/widgets/AnaClock.h"
#include "controls/widgets/ClockAccessible.h"
#include "controls/widgets/ClockPanel.h"
#include "controls/widgets/ColorResolve.h"
#include "controls/widgets/ReadableSelection.h"
#include "controls/widgets/SpeedButtonPictures.h"
#include "controls/widgets/TextAccessible.h"
#include "core/application/Application.h"
#include "core/application/WindowRegister.h"
#include "core/settings/SettingsFile.h"
#include "core/tick/ReadClock.h"
#include "core/tick/TickSchedule.h"
#include "platform/Clock.h"
#include "platform/Sound.h"
#include "platform/help/HelpContext.h"
#include "platform/help/HelpTopics.h"
#include "platform/qt/AccessibleRole.h"
#include "platform/qt/WindowDecorations.h"
#include "shell/mainwindow/MainWindowAccessible.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSpeedBarHeight = 28;
constexpr qint64 kHoldAfterToggleMs = 800;
// The window manager's answer to a title bar coming or going moves the client area up or down by the
// title bar's height (and may change its height by as much), and nothing else.
constexpr int kMaxTitleBarHeight = 64;
// The smallest window: the seven speed buttons whole above a clock of 20 pixels, or a clock of 60 × 20.
constexpr int kSpeedBarWidth = 1 + 26 * 7;
constexpr int kMinClockHeight = 20;
constexpr QSize kMinClockOnly(60, 20);
constexpr int kSettleMs = 500;

bool applyBevel(std::int16_t code, PanelBevel &bevel)
{
    if (code < 0 || code > 2)
        return false;
    bevel = static_cast<PanelBevel>(code);
    return true;
}

} // namespace

TMain::TMain(Application &app, QWidget *parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Hora Vox"));
    HelpContext::set(this, HelpTopics::kMainWindowHelp);
    // The designed place and size: 212 × 131 with the frame, at (268, 144).
    resize(204, 104);
    move(268, 144);
    m_placementMemo.setSingleShot(true);
    m_placementMemo.setInterval(0); // once the events of a move or a resize are through
    connect(&m_placementMemo, &QTimer::timeout, this, &TMain::rememberPlacement);

    ClockAccessible::install();
    TextAccessible::install();
    MainWindowAccessible::install(TMain::staticMetaObject);
    ReadableSelection::mendApplication();
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAccessibleName(QStringLiteral("Speed bar"));
    AccessibleRole::set(Panel1, QAccessible::ToolBar);
    Panel1->setAutoFillBackground(true);
    buildSpeedBar();

    Panel2 = new ClockPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setToolTip(QStringLiteral("Hide Speedbar"));
    connect(Panel2, &ClockPanel::clicked, this, &TMain::toggleSpeedBar);

    // The analog face fills the clock panel; it always shows its second hand (the ShowSec setting is
    // for the digital text and the title bar).
    AnalogClock1 = new TAnalogClock(Panel2, app.clock());
    AnalogClock1->setObjectName(QStringLiteral("AnalogClock1"));
    AnalogClock1->setToolTip(Panel2->toolTip());
    AnalogClock1->hide();
    connect(AnalogClock1, &TAnalogClock::clicked, this, &TMain::toggleSpeedBar);

    // From the keyboard: Tab reaches the speed buttons and the clock; Space or Return on the clock
    // hides or shows the speed bar; a screen reader reads the time the clock shows. The clock is one
    // Tab stop: the face while it is shown, else the panel.
    for (QWidget *clock : {static_cast<QWidget *>(Panel2), static_cast<QWidget *>(AnalogClock1)})
        clock->installEventFilter(this);
    takeClockTabStop();
    Panel2->setAccessibleDescription(Panel2->toolTip());

    buildMenus();
    Placement1 = std::make_unique<TPlacement>(this, &m_app.profile(), "Main");

    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &WallClockTimer::timeout, this, &TMain::Timer1Timer);

    layoutPanels();
    updateMinimumSize();
    m_app.FormCreate(*this);
    armTimer();
}

TMain::~TMain()
{
    m_app.detachView();
}

QString TMain::creationError() const
{
    return QString::fromStdString(m_app.creationError());
}

void TMain::buildSpeedBar()
{
    static const char *const kHints[7] = {"Preferences",    "Alarms", "CD Player", "Timers",
                                          "About Hora Vox", "Help",   "Exit"};
    for (int i = 0; i < 7; ++i) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        button->setGeometry(1 + 26 * i, 1, 25, 25);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(QString::fromLatin1(kHints[i]));
        button->installEventFilter(this);
        button->setIconSize(QSize(18, 18));
        button->setToolTip(QString::fromLatin1(kHints[i]));
        SpeedButton[i] = button;
    }
    paintSpeedButtons();
    connect(SpeedButton[0], &QToolButton::clicked, this,
            [this] { openWindow(&WindowRegister::openOptions); });
    connect(SpeedButton[1], &QToolButton::clicked, this,
            [this] { openWindow(&WindowRegister::openAlarmEditor); });
    connect(SpeedButton[2], &QToolButton::clicked, this,
            [this] { openWindow(&WindowRegister::openCdPlayer); });
    connect(SpeedButton[3], &QToolButton::clicked, this, &TMain::SpeedButton4Click);
    connect(SpeedButton[4], &QToolButton::clicked, this, [this] { openWindow(&WindowRegister::openAbout); });
    connect(SpeedButton[5], &QToolButton::clicked, this, [this] { showHelp(HelpContext::kContents); });
    connect(SpeedButton[6], &QToolButton::clicked, this, &QWidget::close);
}

void TMain::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1->addAction(QStringLiteral("Count up ")), &QAction::triggered, this,
            [this] { openWindow(&WindowRegister::openTimerUp); });
    connect(PopupMenu1->addAction(QStringLiteral("Count Down")), &QAction::triggered, this,
            [this] { openWindow(&WindowRegister::openTimerDown); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    connect(PopupMenu2->addAction(QStringLiteral("&Options")), &QAction::triggered, this,
            [this] { openWindow(&WindowRegister::openOptions); });
    connect(PopupMenu2->addAction(QStringLiteral("&Alarms")), &QAction::triggered, this,
            [this] { openWindow(&WindowRegister::openAlarmEditor); });
    connect(PopupMenu2->addAction(QStringLiteral("&CD Player")), &QAction::triggered, this,
            [this] { openWindow(&WindowRegister::openCdPlayer); });
    QMenu *timers = PopupMenu2->addMenu(QStringLiteral("&Timers"));
    connect(timers->addAction(QStringLiteral("&Up Timer")), &QAction::triggered, this,
            [this] { openWindow(&WindowRegister::openTimerUp); });
    connect(timers->addAction(QStringLiteral("&Down Timer")), &QAction::triggered, this,
            [this] { openWindow(&WindowRegister::openTimerDown); });
    connect(PopupMenu2->addAction(QStringLiteral("A&bout")), &QAction::triggered, this,
            [this] { openWindow(&WindowRegister::openAbout); });
    connect(PopupMenu2->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            [this] { showHelp(HelpContext::kContents); });
    connect(PopupMenu2->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QWidget::close);
}

void TMain::ApplyDisplaySettings(DisplayForm form)
{
    const TClockSettings &s = m_app.settings();
    if (form == DisplayForm::Options) {
        // The clock that is not shown is hidden, which also stops its timer.
        AnalogClock1->setVisible(!s.Digital);
    }
    // The panel's text font, designed bold: a style text that is none of the four leaves it as it is.
    QFont font = Panel2->textFont();
    font.setFamily(QString::fromStdString(s.FontName));
    if (const auto style = FontStyleOf(s.FontStyle)) {
        font.setBold(style->bold);
        font.setItalic(style->italic);
    }
    Panel2->setTextFont(font);
    Panel2->setColor(ColorToRGB(s.DisplayColor, palette()));
    Panel2->setFontColor(ColorToRGB(s.FontColor, palette()));
    setAnalogHandsColor(s.FontColor);
    if (form == DisplayForm::Options) {
        setAnalogBackColor(s.DisplayColor);
        setAnalogFaceColor(s.FaceColor);
    }
    PanelBevel inner = Panel2->bevelInner(), outer = Panel2->bevelOuter();
    applyBevel(s.BevelInner, inner);
    applyBevel(s.BevelOuter, outer);
    Panel2->setBevels(outer, inner);
    m_app.settings().ScaleBase = 66;
    showTime(QString::fromStdString(ReadClock(m_app.clock().Now(), s.ShowSec).text));
    if (form == DisplayForm::Options || !isMinimized())
        refit(ScaleRounding::Truncate);
    if (form == DisplayForm::Options)
        setStayOnTop(s.StayOnTop);
}

void TMain::setStayOnTop(bool onTop)
{
    Qt::WindowFlags flags = windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Not through setWindowFlags: it unmaps the window and maps it anew (elsewhere), or makes the native
    // window anew at its next show, without the title-bar state. A window not made yet takes the flag
    // when it is made; one that exists is told through the window manager, in place.
    overrideWindowFlags(flags);
    if (testAttribute(Qt::WA_WState_Created) && !setStaysOnTop(this, onTop) && windowHandle())
        windowHandle()->setFlags(flags); // no X11: no window manager state to keep
}

void TMain::RestorePlacement()
{
    Placement1->RestorePlacement();
    m_placementRestored = true;
}

void TMain::bringToFront()
{
    if (isMinimized()) {
        showNormal();
    } else {
        show();
        raise();
    }
    // A window left on a monitor that has gone is brought back where it can be seen.
    TPlacement::keepOnScreen(this);
    activateWindow();
}

void TMain::closeWindow()
{
    // From the event loop: a close asked for inside a tick waits until the tick has returned.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TMain::wakeNeedsChanged()
{
    armTimer();
}

void TMain::ScaleFrame(ScaleRounding rounding)
{
    const auto h = static_cast<std::int16_t>(Panel2->height());
    const TClockSettings &s = m_app.settings();
    Panel2->setFrameWidths(::ScaleFrame(s.BevelWidth, h, rounding, s.ScaleBase),
                           ::ScaleFrame(s.BorderWidth, h, rounding, s.ScaleBase));
}

void TMain::MeasureRoom()
{
    const TextRoom room =
        ::MeasureRoom(Panel2->height(), Panel2->width(), Panel2->borderWidth(), Panel2->bevelWidth(),
                      Panel2->bevelInner() != PanelBevel::None, Panel2->bevelOuter() != PanelBevel::None);
    MaxFontHeight = room.MaxFontHeight;
    MaxTextWidth = room.MaxTextWidth;
}

void TMain::FitClockFont(FitMode mode)
{
    const QString text = Panel2->text();
    const int height = ::FitClockFont(
        mode, TextRoom{MaxFontHeight, MaxTextWidth}, Panel2->fontHeight(),
        [&](int h) { return Panel2->textWidth(text, h); },
        [&](int h) { return Panel2->roughTextWidth(text, h); });
    Panel2->setFontHeight(height);
}

void TMain::refit(ScaleRounding rounding)
{
    ScaleFrame(rounding);
    MeasureRoom();
    FitClockFont(FitMode::Full);
    m_fittedPanelSize = Panel2->size();
}

void TMain::layoutPanels()
{
    const int top = SpeedBarShown ? kSpeedBarHeight : 0;
    Panel1->setGeometry(0, 0, width(), kSpeedBarHeight);
    Panel1->setVisible(SpeedBarShown);
    Panel2->setGeometry(0, top, width(), std::max(height() - top, 0));
    AnalogClock1->setGeometry(Panel2->rect());
}

bool TMain::isAnswerToTheToggle(const QRect &now) const
{
    if (!m_holdClock.isValid() || m_holdClock.elapsed() >= kHoldAfterToggleMs || isMaximized())
        return false;
    const QRect held = m_heldClientGeometry;
    return now != held && now.left() == held.left() && now.width() == held.width() &&
           std::abs(now.top() - held.top()) <= kMaxTitleBarHeight &&
           std::abs(now.height() - held.height()) <= kMaxTitleBarHeight;
}

void TMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_holdClock.isValid()) {
        const QRect now = clientGeometryOnScreen(this);
        if (isAnswerToTheToggle(now)) {
            // The window manager's answer to the toggle: put the client area back, fit nothing.
            setGeometry(m_heldClientGeometry);
            layoutPanels();
            return;
        }
        // Anything else (the user resizing) ends the hold.
        if (now != m_heldClientGeometry)
            m_holdClock.invalidate();
    }
    layoutPanels();
    if (Rearranging || Panel2->size() == m_fittedPanelSize)
        return;
    refit(ScaleRounding::Round);
}

void TMain::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!m_holdClock.isValid())
        return;
    const QRect now = clientGeometryOnScreen(this);
    if (isAnswerToTheToggle(now))
        setGeometry(m_heldClientGeometry);
    else if (now.topLeft() != m_heldClientGeometry.topLeft())
        m_holdClock.invalidate(); // a move of the user's is kept
}

void TMain::paintSpeedButtons()
{
    static const SpeedPicture kPictures[7] = {
        SpeedPicture::Options, SpeedPicture::Alarms, SpeedPicture::CdPlayer, SpeedPicture::Timers,
        SpeedPicture::About,   SpeedPicture::Help,   SpeedPicture::Exit};
    for (int i = 0; i < 7; ++i)
        SpeedButton[i]->setIcon(speedButtonPicture(kPictures[i], devicePixelRatioF(), Panel1->palette()));
}

bool TMain::event(QEvent *event)
{
    // The pictures' lines follow a new palette (a dark colour scheme chosen while the clock runs).
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        // Selections in every window read on the desktop's new palette too.
        ReadableSelection::mendApplication();
        if (SpeedButton[0])
            paintSpeedButtons();
    }
    // The toolkit may make the window's X window anew (a flag changed before the first show): the new
    // one gets the toolkit's own decoration hints, so a hidden title bar is asked for again on it.
    if (event->type() == QEvent::WinIdChange && !SpeedBarShown) {
        QTimer::singleShot(0, this, [this] {
            if (!SpeedBarShown)
                setTitleBarShown(this, false);
        });
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
        event->type() == QEvent::WindowStateChange)
        m_placementMemo.start();
    return QWidget::event(event);
}

void TMain::rememberPlacement()
{
    // A minimized window's placement is not written (the stored one stays), as at a close.
    if (isMinimized() || !placementToWrite())
        return;
    try {
        m_lastPlacement = TPlacement::placementOf(this);
    } catch (const EAbort &) {
    }
}

void TMain::writeLastPlacement()
{
    if (m_lastPlacement && Placement1)
        WritePlacement(m_app.profile(), Placement1->Section(), *m_lastPlacement);
}

void TMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The toolkit writes its own decoration hints when it maps the window, after this event (and at
    // every flag change): a hidden title bar is asked for again once it has.
    QTimer::singleShot(0, this, [this] {
        if (!SpeedBarShown)
            setTitleBarShown(this, false);
    });
    // Where the window settles once the window manager has placed and framed it; a change after that
    // is the user's.
    if (!m_settleStarted) {
        m_settleStarted = true;
        QTimer::singleShot(kSettleMs, this, [this] {
            m_shownGeometry = geometry();
            rememberPlacement();
            // Once more, should the toolkit have written its hints after the first time.
            if (!SpeedBarShown)
                setTitleBarShown(this, false);
        });
    }
}

void TMain::updateMinimumSize()
{
    setMinimumSize(SpeedBarShown ? QSize(kSpeedBarWidth, kSpeedBarHeight + kMinClockHeight) : kMinClockOnly);
}

bool TMain::placementToWrite() const
{
    // A start-up that never restored the stored place leaves it alone, unless the window has been
    // moved or sized since it was shown.
    return m_placementRestored || (m_shownGeometry.isValid() && normalGeometry() != m_shownGeometry &&
                                   geometry() != m_shownGeometry);
}

void TMain::toggleSpeedBar()
{
    Rearranging = true;
    // Where the clock really is: what the X server says, not what the window manager last told us.
    const QRect client = clientGeometryOnScreen(this);
    if (SpeedBarShown) {
        setTitleBarShown(this, false);
        SpeedBarShown = false;
        Panel2->setToolTip(QStringLiteral("Show Speedbar"));
        AnalogClock1->setToolTip(Panel2->toolTip());
    } else {
        setTitleBarShown(this, true);
        SpeedBarShown = true;
        Panel2->setToolTip(QStringLiteral("Hide Speedbar"));
        AnalogClock1->setToolTip(Panel2->toolTip());
    }
    Panel2->setAccessibleDescription(Panel2->toolTip());
    updateMinimumSize();
    layoutPanels();
    refit(ScaleRounding::Round);
    m_app.setSetting(&TClockSettings::SpeedBar, SpeedBarShown, SettingsKey::SpeedBar);
    if (isVisible()) {
        m_heldClientGeometry = client;
        m_holdClock.start();
    }
    Rearranging = false;
}

void TMain::showAnalogClock()
{
    AnalogClock1->show();
}

void TMain::setAnalogHandsColor(TColor color)
{
    AnalogClock1->setHandsColor(color);
    AnalogClock1->setTickColor(color);
}

void TMain::setAnalogBackColor(TColor color)
{
    AnalogClock1->setBackColor(color);
}

void TMain::setAnalogFaceColor(TColor color)
{
    AnalogClock1->setFaceColor(color);
}

void TMain::hideSpeedBar()
{
    if (SpeedBarShown)
        toggleSpeedBar();
}

void TMain::setClockText(const std::string &text)
{
    showTime(QString::fromStdString(text));
    // The tick comes too when the machine has woken or the clock was set: the face follows at once.
    if (AnalogClock1->isVisible())
        AnalogClock1->refresh();
}

void TMain::showTime(const QString &text)
{
    Panel2->setText(text);
    // The time as a screen reader reads it, in both displays; a change is announced as a new name. The
    // analog face is read in hours and minutes: its second hand moves by itself, with no tick to rename it.
    if (Panel2->accessibleName() != text) {
        Panel2->setAccessibleName(text);
        const QString minutes = QString::fromStdString(ReadClock(m_app.clock().Now(), false).text);
        if (AnalogClock1->accessibleName() != minutes)
            AnalogClock1->setAccessibleName(minutes);
    }
}

void TMain::takeClockTabStop()
{
    const bool analog = !AnalogClock1->isHidden();
    QWidget *stop = analog ? static_cast<QWidget *>(AnalogClock1) : Panel2;
    QWidget *other = analog ? static_cast<QWidget *>(Panel2) : AnalogClock1;
    stop->setFocusPolicy(Qt::StrongFocus);
    other->setFocusPolicy(Qt::NoFocus);
    // The focus stays on the clock when its display changes.
    if (other->hasFocus())
        stop->setFocus(Qt::OtherFocusReason);
}

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    // The face shown or hidden (Hide comes while the face still has the focus, before it moves on).
    if (watched == AnalogClock1 && (event->type() == QEvent::ShowToParent ||
                                    event->type() == QEvent::HideToParent || event->type() == QEvent::Hide))
        takeClockTabStop();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool press =
        key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    if (press && (watched == Panel2 || watched == AnalogClock1)) {
        // A key held down toggles once, not at every repeat.
        if (!key->isAutoRepeat())
            toggleSpeedBar();
        return true;
    }
    // Return presses a speed button as Space does.
    if (press && key->key() != Qt::Key_Space) {
        if (auto *button = qobject_cast<QToolButton *>(watched)) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMain::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 opens the context menu as the Menu key does, where the focus is.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QWidget *at = focusWidget() ? focusWidget() : this;
        PopupMenu2->popup(at->mapToGlobal(at->rect().center()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMain::shrinkClockFont()
{
    MeasureRoom();
    FitClockFont(FitMode::ShrinkOnly);
}

void TMain::armTimer()
{
    // The first tick comes within a second whatever the display needs: it is the minute check of the
    // start-up minute, which runs an alarm due in it (at the next whole minute that one would be gone).
    const bool firstTick = m_app.tick().LastMinute == 100;
    m_wake = nextTickWake(m_app.clock().Now(),
                          m_app.needsEverySecond() || firstTick ? WakeStep::Second : WakeStep::Minute);
    Timer1.start(m_wake.delayMsec);
}

void TMain::Timer1Timer()
{
    if (wokeEarly(m_wake, m_app.clock().Now())) {
        armTimer();
        return;
    }
    m_app.tick().Timer1Timer();
    armTimer();
}

void TMain::closeEvent(QCloseEvent *event)
{
    event->setAccepted(m_app.closing().windowClosing());
}

bool TMain::writePlacement()
{
    try {
        if (!isMinimized() && placementToWrite())
            Placement1->writePlacement();
    } catch (const EAbort &) {
        return false;
    }
    return true;
}

void TMain::hideWindow()
{
    hide();
}

void TMain::endProgram(End when)
{
    if (when == End::Now)
        QCoreApplication::exit(0);
    else
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void TMain::openWindow(void (WindowRegister::*open)())
{
    // Without a register (a test of the window alone) the buttons open nothing.
    if (WindowRegister *windows = m_app.windows())
        (windows->*open)();
}

void TMain::showHelp(int context)
{
    if (WindowRegister *windows = m_app.windows())
        windows->showHelp(context);
}

void TMain::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        QWidget *at = focusWidget() ? focusWidget() : this;
        PopupMenu2->popup(at->mapToGlobal(at->rect().center()));
        return;
    }
    PopupMenu2->popup(event->globalPos());
}

void TMain::SpeedButton4Click()
{
    const QRect frame = frameGeometry();
    PopupMenu1->popup(QPoint(frame.left() + 58, frame.top() + 49));
}
