// The main window: its creation steps in order, the display settings, the speed bar toggle, the
// handlers, and the timer that runs the tick a few milliseconds after every wall-clock second.
#include "app/mainwindow/Newclock.h"

#include "app/mainwindow/AboutBox.h"
#include "app/firing/AlarmActions.h"
#include "app/firing/AlarmPasses.h"
#include "app/tick/ClockFrame.h"
#include "app/mainwindow/ClockPanel.h"
#include "app/application/ClockState.h"
#include "platform/help/HelpWindow.h"
#include "app/msgalarm/Mymsgbox.h"
#include "app/mainwindow/SpeedButtonPictures.h"
#include "common/TColor.h"
#include "controls/AnaClock.h"
#include "controls/ColorResolve.h"
#include "platform/Clock.h"
#include "platform/Sound.h"
#include "platform/WindowDecorations.h"
#include "platform/launcher/PosixLauncher.h"
#include "platform/launcher/RunThenRestart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int kSpeedBarHeight = 28;
constexpr int kTickDelayMs = 4; // how long after the whole second the tick runs
constexpr qint64 kHoldAfterToggleMs = 800;

bool applyBevel(std::int16_t code, PanelBevel &bevel)
{
    if (code < 0 || code > 2)
        return false;
    bevel = static_cast<PanelBevel>(code);
    return true;
}

// Tool tips for the whole program are on or off by the ShowHints setting.
class HintFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::ToolTip; }
};

} // namespace

TMain::TMain(ClockState &state, const ClockServices &services, QWidget *parent)
    : QWidget(parent), m_state(state), m_services(services), m_clock(services.clock), m_sound(services.sound),
      m_announcer(services.sound, services.clips), m_tick(services.clock, state.settings, *this)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Hora Vox"));
    // The designed place and size: 212 × 131 with the frame, at (268, 144).
    resize(204, 104);
    move(268, 144);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    buildSpeedBar();

    Panel2 = new ClockPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setToolTip(QStringLiteral("Hide Speedbar"));
    connect(Panel2, &ClockPanel::clicked, this, &TMain::toggleSpeedBar);

    // The analog face fills the clock panel; it always shows its second hand (the ShowSec setting is
    // for the digital text and the title bar).
    AnalogClock1 = new TAnalogClock(Panel2, &services.clock);
    AnalogClock1->setObjectName(QStringLiteral("AnalogClock1"));
    AnalogClock1->setToolTip(Panel2->toolTip());
    AnalogClock1->hide();
    connect(AnalogClock1, &TAnalogClock::clicked, this, &TMain::toggleSpeedBar);

    buildMenus();
    Placement1 = std::make_unique<TPlacement>(this, &m_state.profile, "Main");

    m_tick.setAnnouncer(&m_announcer);
    m_alarmActions = std::make_unique<AlarmActions>(
        m_state.settings, m_state.cdPlayer, m_sound, services.launcher, services.desktop, *this,
        [this](SettingsKey key) { m_state.settingsFile.markChanged(key); });
    m_alarmPasses =
        std::make_unique<AlarmPasses>(m_state.alarmTable, m_state.settings, m_clock, *m_alarmActions);
    m_tick.setAlarms(m_alarmPasses.get());
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &TMain::Timer1Timer);

    layoutPanels();
    FormCreate();
    armTimer();
}

TMain::~TMain() = default;

void TMain::buildSpeedBar()
{
    static const char *const kHints[7] = {"Preferences",    "Alarms", "CD Player", "Timers",
                                          "About Hora Vox", "Help",   "Exit"};
    static const SpeedPicture kPictures[7] = {
        SpeedPicture::Options, SpeedPicture::Alarms, SpeedPicture::CdPlayer, SpeedPicture::Timers,
        SpeedPicture::About,   SpeedPicture::Help,   SpeedPicture::Exit};
    for (int i = 0; i < 7; ++i) {
        auto *button = new QToolButton(Panel1);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        button->setGeometry(1 + 26 * i, 1, 25, 25);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(speedButtonPicture(kPictures[i], devicePixelRatioF()));
        button->setIconSize(QSize(18, 18));
        button->setToolTip(QString::fromLatin1(kHints[i]));
        SpeedButton[i] = button;
    }
    connect(SpeedButton[0], &QToolButton::clicked, this, &TMain::SpeedButton1Click);
    connect(SpeedButton[1], &QToolButton::clicked, this, &TMain::SpeedButton2Click);
    connect(SpeedButton[2], &QToolButton::clicked, this, &TMain::SpeedButton3Click);
    connect(SpeedButton[3], &QToolButton::clicked, this, &TMain::SpeedButton4Click);
    connect(SpeedButton[4], &QToolButton::clicked, this, &TMain::SpeedButton5Click);
    connect(SpeedButton[5], &QToolButton::clicked, this, &TMain::SpeedButton6Click);
    connect(SpeedButton[6], &QToolButton::clicked, this, &QWidget::close);
}

void TMain::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1->addAction(QStringLiteral("Count up ")), &QAction::triggered, this,
            &TMain::CountUpClick);
    connect(PopupMenu1->addAction(QStringLiteral("Count Down")), &QAction::triggered, this,
            &TMain::CountDownClick);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    connect(PopupMenu2->addAction(QStringLiteral("&Options")), &QAction::triggered, this,
            &TMain::SpeedButton1Click);
    connect(PopupMenu2->addAction(QStringLiteral("&Alarms")), &QAction::triggered, this,
            &TMain::SpeedButton2Click);
    connect(PopupMenu2->addAction(QStringLiteral("&CD Player")), &QAction::triggered, this,
            &TMain::SpeedButton3Click);
    QMenu *timers = PopupMenu2->addMenu(QStringLiteral("&Timers"));
    connect(timers->addAction(QStringLiteral("&Up Timer")), &QAction::triggered, this, &TMain::CountUpClick);
    connect(timers->addAction(QStringLiteral("&Down Timer")), &QAction::triggered, this,
            &TMain::CountDownClick);
    connect(PopupMenu2->addAction(QStringLiteral("A&bout")), &QAction::triggered, this,
            &TMain::SpeedButton5Click);
    connect(PopupMenu2->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            &TMain::SpeedButton6Click);
    connect(PopupMenu2->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QWidget::close);
}

void TMain::FormCreate()
{
    try {
        // The hot-key hook is installed here once the hot-key service exists.
        m_tick.LastMinute = 100;
        // The time texts are fixed (":" and "AM"/"PM", "mm/dd/yy") by the formats the program uses.
        if (!m_state.profile.load())
            throw std::runtime_error("The settings file " + m_state.profile.path() +
                                     " could not be read: " + std::strerror(errno));
        m_state.settingsFile.load(m_state.settings, m_state.hotKey, *this);
        ApplyDisplaySettings();
        applyHints();
        m_tick.AlarmInitPending = true;
        m_state.alarmTable.LoadAlarmTable(m_state.alarmFilePath());
        if (m_state.profile.readString("Options", "Stay On Top", "False") == "True")
            m_state.settings.StayOnTop = true;
        setWindowFlag(Qt::WindowStaysOnTopHint, m_state.settings.StayOnTop);
        Placement1->RestorePlacement();
    } catch (const std::exception &e) {
        m_creationError = QString::fromUtf8(e.what());
    }
}

void TMain::ApplyDisplaySettings()
{
    const TClockSettings &s = m_state.settings;
    QFont font = Panel2->font();
    font.setFamily(QString::fromStdString(s.FontName));
    if (s.FontStyle == "Bold") {
        font.setBold(true);
        font.setItalic(false);
    } else if (s.FontStyle == "Italic") {
        font.setBold(false);
        font.setItalic(true);
    } else if (s.FontStyle == "BoldItalic") {
        font.setBold(true);
        font.setItalic(true);
    } else if (s.FontStyle == "Regular") {
        font.setBold(false);
        font.setItalic(false);
    }
    Panel2->setTextFont(font);
    Panel2->setColor(ColorToRGB(s.DisplayColor, palette()));
    Panel2->setFontColor(ColorToRGB(s.FontColor, palette()));
    setAnalogHandsColor(s.FontColor);
    PanelBevel inner = Panel2->bevelInner(), outer = Panel2->bevelOuter();
    applyBevel(s.BevelInner, inner);
    applyBevel(s.BevelOuter, outer);
    Panel2->setBevels(outer, inner);
    m_state.settings.ScaleBase = 66;
    Panel2->setText(QString::fromStdString(ReadClock(m_clock.Now(), s.ShowSec).text));
    if (!isMinimized())
        refit(ScaleRounding::Truncate);
}

void TMain::applyHints()
{
    if (m_state.settings.ShowHints) {
        if (m_hintFilter)
            qApp->removeEventFilter(m_hintFilter.get());
        m_hintFilter.reset();
    } else if (!m_hintFilter) {
        m_hintFilter = std::make_unique<HintFilter>();
        qApp->installEventFilter(m_hintFilter.get());
    }
}

void TMain::ScaleFrame(ScaleRounding rounding)
{
    const auto h = static_cast<std::int16_t>(Panel2->height());
    Panel2->setFrameWidths(::ScaleFrame(m_state.settings.BevelWidth, h, rounding),
                           ::ScaleFrame(m_state.settings.BorderWidth, h, rounding));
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
    const int height = ::FitClockFont(mode, TextRoom{MaxFontHeight, MaxTextWidth}, Panel2->fontHeight(),
                                      [&](int h) { return Panel2->textWidth(text, h); });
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

void TMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_holdClock.isValid() && m_holdClock.elapsed() < kHoldAfterToggleMs && !isMaximized()) {
        // The window manager's answer to the toggle: put the client area back, fit nothing.
        if (geometry() != m_heldClientGeometry)
            setGeometry(m_heldClientGeometry);
        layoutPanels();
        return;
    }
    layoutPanels();
    if (Rearranging || Panel2->size() == m_fittedPanelSize)
        return;
    refit(ScaleRounding::Round);
}

void TMain::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_holdClock.isValid() && m_holdClock.elapsed() < kHoldAfterToggleMs && !isMaximized() &&
        geometry().topLeft() != m_heldClientGeometry.topLeft())
        setGeometry(m_heldClientGeometry);
}

void TMain::toggleSpeedBar()
{
    Rearranging = true;
    const QRect client = geometry();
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
    layoutPanels();
    refit(ScaleRounding::Round);
    m_state.settings.SpeedBar = SpeedBarShown;
    m_state.settingsFile.markChanged(SettingsKey::SpeedBar);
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
    Panel2->setText(QString::fromStdString(text));
}

void TMain::shrinkClockFont()
{
    MeasureRoom();
    FitClockFont(FitMode::ShrinkOnly);
}

void TMain::armTimer()
{
    const int msec = decodeTime(m_clock.Now()).msec;
    Timer1.start(1000 - msec + kTickDelayMs);
}

void TMain::Timer1Timer()
{
    // A timer that wakes just before the second would tick in the old second: wait for the new one.
    if (decodeTime(m_clock.Now()).msec > 900) {
        armTimer();
        return;
    }
    m_tick.Timer1Timer();
    armTimer();
}

void TMain::announceRequest()
{
    m_tick.requestAnnounce();
    if (isMinimized()) {
        showNormal();
    } else {
        show();
        raise();
    }
    activateWindow();
}

void TMain::tickFinished()
{
    if (m_closePending) {
        m_closePending = false;
        close();
    }
}

void TMain::openMessageAlarm(const std::string &text, const std::string &waveFile)
{
    TMsgAlrm::open(m_sound, text, waveFile);
}

void TMain::openCdPlayer()
{
    // The CD player window opens here once it exists; the request waits in the player's flags.
}

void TMain::runDosLine(const std::string &program, const std::string &parameters)
{
    // Leave the program to the waiter (which starts the clock again after it), then close as any close
    // does, saving the settings and alarms. When the waiter cannot be started the clock goes on.
    const std::string self = RunThenRestart::currentExecutable();
    const RunThenRestart run{
        RunThenRestart::waiterBeside(self), self, static_cast<int>(::getpid()), program, parameters,
        PosixLauncher::homeFolder()};
    if (self.empty() || !run.start())
        return;
    QTimer::singleShot(0, this, &QWidget::close);
}

bool TMain::SaveSettings(bool withPlacement, bool interactive)
{
    // The placement goes into the same write of the settings file.
    if (withPlacement)
        Placement1->writePlacement();
    const std::vector<std::string> errors = m_state.saveFiles();
    for (const std::string &error : errors) {
        if (interactive)
            QMessageBox::critical(this, QStringLiteral("Hora Vox"), QString::fromStdString(error));
        else
            std::fprintf(stderr, "horavox: %s\n", error.c_str());
    }
    return errors.empty();
}

void TMain::closeEvent(QCloseEvent *event)
{
    if (m_tick.busy()) {
        // The tick is speaking; the close is carried out when it has finished.
        m_closePending = true;
        event->ignore();
        return;
    }
    m_sound.MessageBeep(0);
    try {
        if (!SaveSettings(!isMinimized())) {
            event->ignore();
            return;
        }
    } catch (const EAbort &) {
        event->ignore();
        return;
    }
    m_saved = true;
    event->accept();
    // The program ends with the main window, whatever other windows are open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TMain::closeForSession()
{
    if (m_saved)
        return;
    try {
        SaveSettings(!isMinimized(), false);
    } catch (const EAbort &) {
    }
    m_saved = true;
    QCoreApplication::quit();
}

void TMain::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu2->popup(event->globalPos());
}

void TMain::SpeedButton1Click()
{
    // The options dialog opens here once it exists.
}

void TMain::SpeedButton2Click()
{
    // The alarm editor opens here once it exists; whatever its result, the settings are saved after it.
}

void TMain::SpeedButton3Click()
{
    // The CD player opens here once it exists.
}

void TMain::SpeedButton4Click()
{
    const QRect frame = frameGeometry();
    PopupMenu1->popup(QPoint(frame.left() + 58, frame.top() + 49));
}

void TMain::SpeedButton5Click()
{
    AboutBox about(this);
    about.exec();
}

void TMain::SpeedButton6Click()
{
    HelpWindow::showTopic(HelpWindow::kContents);
}

void TMain::CountUpClick()
{
    // A new count-up timer opens here once it exists.
}

void TMain::CountDownClick()
{
    // A new count-down timer opens here once it exists.
}
