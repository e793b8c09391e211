// Every window of the program is opened here, so the main window and the alarms only ask for them.
#include "shell/windows/ProgramWindows.h"

#include "alarms/widgets/Alarmst.h"
#include "cdplayer/widgets/Cdplay.h"
#include "controls/widgets/Balloon.h"
#include "core/application/Application.h"
#include "options/widgets/Options.h"
#include "platform/help/HelpContext.h"
#include "platform/qt/WindowDecorations.h"
#include "shell/mainwindow/AboutBox.h"
#include "shell/msgalarm/Mymsgbox.h"
#include "shell/windows/WindowContexts.h"
#include "timers/widgets/Timedown.h"
#include "timers/widgets/Timeup.h"

#include <QApplication>
#include <QMessageBox>

ProgramWindows::ProgramWindows(Application &app, QWidget *main) : m_app(app), m_main(main)
{
    m_app.setWindows(this);
}

ProgramWindows::~ProgramWindows()
{
    // The timers end with the program, before the application object they use.
    for (const QPointer<QWidget> &timer : m_timers)
        delete timer;
    m_app.setWindows(nullptr);
}

void ProgramWindows::openOptions()
{
    if (m_options) {
        raiseWindow(m_options);
        return;
    }
    try {
        auto *options = new TOption(optionsContext(m_app), m_main);
        m_options = options;
        options->open();
    } catch (const std::exception &e) {
        m_app.reportError(e.what());
    }
}

void ProgramWindows::openAlarmEditor()
{
    if (m_alarmEditor) {
        raiseWindow(m_alarmEditor);
        return;
    }
    auto *editor = new TAlarmSet(alarmSetContext(m_app), m_main);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::WindowModal);
    m_alarmEditor = editor;
    // Whatever its result, the save point writes the alarm file after it.
    QObject::connect(editor, &QDialog::finished, editor,
                     [this] { m_app.SaveSettings(Application::Report::Box); });
    editor->open();
}

void ProgramWindows::openCdPlayer()
{
    // One player, a top-level window without a parent; an alarm's request waits in the player's flags.
    if (m_cdPlayer) {
        raiseWindow(m_cdPlayer);
        return;
    }
    auto *player = new TCDPlayer(cdWindowContext(m_app, *this));
    m_cdPlayer = player;
    player->show();
}

void ProgramWindows::keepTimer(QWidget *timer)
{
    std::erase_if(m_timers, [](const QPointer<QWidget> &t) { return t.isNull(); });
    m_timers.emplace_back(timer);
}

void ProgramWindows::openTimerUp()
{
    auto *timer = new TTimerUp(timerContext(m_app));
    keepTimer(timer);
    timer->show();
}

void ProgramWindows::openTimerDown()
{
    auto *timer = new TTimerDown(timerContext(m_app));
    keepTimer(timer);
    timer->show();
}

void ProgramWindows::openMessageAlarm(const std::string &text, const std::string &waveFile)
{
    TMsgAlrm::open(m_app.sound(), text, waveFile);
}

void ProgramWindows::openAbout()
{
    if (m_about) {
        raiseWindow(m_about);
        return;
    }
    auto *about = new AboutBox(m_app.dataFolder(), m_main);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::WindowModal);
    m_about = about;
    about->open();
}

void ProgramWindows::showHelp(int context)
{
    HelpContext::show(context);
}

void ProgramWindows::showError(const std::string &text)
{
    // A box that is up takes the new text too: boxes stacked over one window would not all take the
    // keyboard, and one box is answered at once.
    if (m_errorBox && m_errorBox->isVisible()) {
        m_errorBox->setText(m_errorBox->text() + QStringLiteral("\n\n") + QString::fromStdString(text));
        return;
    }
    // Not over a window that is closing (a dialog whose OK or close led to the error): it would take
    // the box along.
    QWidget *parent = QApplication::activeWindow();
    if (!parent || !parent->isVisible())
        parent = m_main;
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Hora Vox"),
                                QString::fromStdString(text), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
    m_errorBox = box;
    // Answered, or gone unanswered with its window: what waited for it goes on.
    const auto goOn = [this] {
        std::vector<std::function<void()>> waiting;
        waiting.swap(m_afterErrors);
        for (const auto &then : waiting)
            then();
    };
    QObject::connect(box, &QObject::destroyed, &m_boxWatch, goOn);
    QObject::connect(box, &QDialog::finished, &m_boxWatch, [this, box, goOn] {
        // It is deleted later; a new error meanwhile gets a box of its own.
        QObject::disconnect(box, &QObject::destroyed, &m_boxWatch, nullptr);
        m_errorBox = nullptr;
        goOn();
    });
    box->open();
}

void ProgramWindows::whenErrorsRead(std::function<void()> then)
{
    if (!m_errorBox || !m_errorBox->isVisible())
        then();
    else
        m_afterErrors.push_back(std::move(then));
}

void ProgramWindows::setHints(bool showHints, bool balloons)
{
    // Every hint of every window goes through the one balloon hint object: a balloon, the platform's
    // tool tip, or nothing.
    TBalloonHint *hints = TBalloonHint::install(qApp);
    hints->setShowHints(showHints);
    hints->setActive(balloons);
}
