// The application object: the creation steps, the one place where settings change, the save point,
// and the hosts the tick, the settings loader and the alarm actions call.
#include "app/application/Application.h"

#include "app/application/ClockView.h"
#include "app/application/WindowRegister.h"
#include "hotkey/AnnounceTimeHotKey.h"
#include "hotkey/EHookError.h"
#include "hotkey/EInstallMacro.h"
#include "hotkey/KeyCode.h"
#include "platform/Clock.h"
#include "platform/ProgramRestart.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

Application::Application(std::string dataFolder, const ClockServices &services)
    : m_state(std::move(dataFolder)), m_services(services), m_announcer(services.sound, services.clips),
      m_tick(services.clock, m_state.settings, *this), m_titleBar(services.desktop, m_state.settings),
      m_alarmActions(m_state.settings, m_state.cdPlayer, services.sound, services.launcher, services.desktop,
                     *this, [this](SettingsKey key) { settingChanged(key); }),
      m_alarmPasses(m_state.alarmTable, m_state.settings, services.clock, m_alarmActions),
      m_player(m_state.cdPlayer, services.cd, services.clock, dataFile(kDiscCatalogueName)),
      MacroSet1(services.macros)
{
    m_tick.setAnnouncer(&m_announcer);
    m_tick.setAlarms(&m_alarmPasses);
    MacroSet1.setToggleRecordKey(Key::kMainToggleRecordKey);
    m_services.desktop.setTitleListener([this] { titleBarChanged(); });
    // A sound device that cannot be opened is said once (and again after it has worked in between).
    m_services.sound.setProblemHandler([this](const std::string &text) { startupNotice(text); });
}

void Application::startupNotice(const std::string &text)
{
    if (m_windowUp)
        reportError(text);
    else
        m_startupNotices.push_back(text);
}

void Application::showStartupNotices()
{
    m_windowUp = true;
    for (const std::string &notice : m_startupNotices)
        reportError(notice);
}

Application::~Application()
{
    m_services.desktop.setTitleListener({});
    restoreTitleBar();
    m_services.sound.setProblemHandler({});
    MacroSet1.UninstallHook();
}

void Application::FormCreate(ClockView &view)
{
    m_view = &view;
    // A hook that cannot be installed is said once the window is up, and the creation goes on: the
    // settings and alarms are loaded and the alarms fire, only the hot key is missing.
    try {
        MacroSet1.InstallHook();
    } catch (const EHookError &e) {
        startupNotice(e.what());
    }
    try {
        m_tick.LastMinute = 100;
        // The time texts are fixed (":" and "AM"/"PM", "mm/dd/yy") by the formats the program uses.
        // A settings file that cannot be read is said once, here; the clock goes on with the defaults
        // (and its alarms), and never writes over that file.
        if (!m_state.profile.load())
            m_startupNotices.push_back(
                "The settings file " + m_state.profile.path() +
                " could not be read: " + m_state.profile.loadErrorText() +
                ". The clock runs with its default settings and does not write that file.");
        m_state.settingsFile.load(m_state.settings, m_state.hotKey, *this);
        view.ApplyDisplaySettings(DisplayForm::Creation);
        if (m_windows)
            m_windows->setHints(m_state.settings.ShowHints, m_state.settings.BHints);
        m_tick.AlarmInitPending = true;
        m_state.alarmTable.LoadAlarmTable(m_state.alarmFilePath());
        m_state.settingsFile.rereadStayOnTop(m_state.settings);
        view.setStayOnTop(m_state.settings.StayOnTop);
        view.RestorePlacement();
    } catch (const std::exception &e) {
        m_creationError = e.what();
        m_startupNotices.push_back(m_creationError);
    }
    // The window the user works in carries the title-bar clock from the start, not from the first
    // event or the first whole minute.
    titleBarChanged();
}

void Application::detachView()
{
    m_view = nullptr;
}

void Application::settingChanged(SettingsKey key)
{
    m_state.settingsFile.markChanged(key);
    if (key == SettingsKey::TitleBarClock || key == SettingsKey::TitleBarRes)
        titleBarOptionsChanged();
    if (m_view && (key == SettingsKey::ShowSec || key == SettingsKey::Digital ||
                   key == SettingsKey::TitleBarClock || key == SettingsKey::TitleBarRes))
        m_view->wakeNeedsChanged();
}

void Application::applyOptions(const TClockSettings &settings, const HotKeySettings &hotKey)
{
    m_state.settings = settings;
    m_state.hotKey = hotKey;
    m_state.settingsFile.markAllChanged();
    titleBarOptionsChanged();
    try {
        AnnounceTimeHotKey::rearm(MacroSet1, m_state.hotKey, [this] { AnnounceTimeCallback(); });
    } catch (const std::runtime_error &e) {
        reportError(e.what());
    }
    if (m_view) {
        m_view->ApplyDisplaySettings(DisplayForm::Options);
        m_view->wakeNeedsChanged();
    }
    if (m_windows)
        m_windows->setHints(m_state.settings.ShowHints, m_state.settings.BHints);
    SaveSettings(Report::Box);
}

ClockState::SaveErrors Application::savePoint(Report report)
{
    const ClockState::SaveErrors errors = m_state.saveFiles();
    for (const std::string &error : errors.list()) {
        if (report == Report::Box)
            reportError(error);
        else
            std::fprintf(stderr, "horavox: %s\n", error.c_str());
    }
    return errors;
}

void Application::announceRequest()
{
    m_tick.requestAnnounce();
    if (m_view) {
        // The next tick speaks: it comes at the next whole second, not at the next minute.
        m_view->wakeNeedsChanged();
        m_view->bringToFront();
    }
}

void Application::AnnounceTimeCallback()
{
    m_tick.announceAndTick();
}

void Application::reportError(const std::string &text)
{
    // Also on standard error, for whoever started the clock from a terminal or reads its log.
    std::fprintf(stderr, "horavox: %s\n", text.c_str());
    if (m_windows)
        m_windows->showError(text);
}

void Application::openOptions()
{
    if (m_windows)
        m_windows->openOptions();
}

void Application::openAlarmEditor()
{
    if (m_windows)
        m_windows->openAlarmEditor();
}

void Application::openCdPlayer()
{
    if (m_windows)
        m_windows->openCdPlayer();
}

void Application::openTimerUp()
{
    if (m_windows)
        m_windows->openTimerUp();
}

void Application::openTimerDown()
{
    if (m_windows)
        m_windows->openTimerDown();
}

void Application::openAbout()
{
    if (m_windows)
        m_windows->openAbout();
}

void Application::showHelp(int context)
{
    if (m_windows)
        m_windows->showHelp(context);
}

void Application::closeAccepted()
{
    m_closePending = false;
    restoreTitleBar();
    if (m_dosLine) {
        const auto [program, parameters] = *m_dosLine;
        m_dosLine.reset();
        if (!m_services.restart.runThenRestart(program, parameters))
            std::fprintf(stderr, "horavox: the program %s could not be started after closing\n",
                         program.c_str());
    }
}

void Application::closeRefused()
{
    // The clock stays open, so the program it was to run while closed does not run at all.
    m_dosLine.reset();
}

bool Application::needsEverySecond() const
{
    // The analog face moves its own second hand, and the desktop tells of other free resources: the
    // tick needs the second only for the seconds of the digital text or of the title-bar clock.
    // A second copy's request to speak is answered by the next tick, within the second.
    const TClockSettings &s = m_state.settings;
    return (s.ShowSec && (s.Digital || s.TitleBarClock)) || m_tick.AnnounceNow;
}

void Application::restoreTitleBar()
{
    m_titleBar.restore();
}

void Application::titleBarChanged()
{
    const TClockSettings &s = m_state.settings;
    if (s.TitleBarClock || s.TitleBarRes)
        m_titleBar.TitleBarStep(ReadClock(m_services.clock.Now(), s.ShowSec).text);
}

void Application::titleBarOptionsChanged()
{
    if (m_state.settings.TitleBarClock || m_state.settings.TitleBarRes)
        titleBarChanged();
    else
        restoreTitleBar();
}

void Application::setClockText(const std::string &text)
{
    if (m_view)
        m_view->setClockText(text);
}

void Application::titleBarStep(const std::string &displayText)
{
    m_titleBar.TitleBarStep(displayText);
}

void Application::titleBarDisplayStep()
{
    m_titleBar.DisplayStep();
}

void Application::shrinkClockFont()
{
    if (m_view)
        m_view->shrinkClockFont();
}

void Application::tickFinished()
{
    if (m_closePending && m_view) {
        m_closePending = false;
        m_view->closeWindow();
    }
}

void Application::showAnalogClock()
{
    if (m_view)
        m_view->showAnalogClock();
}

void Application::registerHotKey()
{
    // Without a hook (already said) there is nothing to register on.
    if (MacroSet1.hookHandle() == 0)
        return;
    try {
        AnnounceTimeHotKey::registerKey(MacroSet1, m_state.hotKey, [this] { AnnounceTimeCallback(); });
    } catch (const EInstallMacro &e) {
        // Another program holds the key, or it is not on the keyboard: said once the window is up,
        // and the settings and alarms go on loading.
        startupNotice(e.what());
    }
}

void Application::switchBalloonHintsOn()
{
    // "Show Hints" is read just before, so the balloons come on as the hints are set now.
    if (m_windows)
        m_windows->setHints(m_state.settings.ShowHints, true);
}

void Application::setAnalogHandsColor(TColor color)
{
    if (m_view)
        m_view->setAnalogHandsColor(color);
}

void Application::setAnalogBackColor(TColor color)
{
    if (m_view)
        m_view->setAnalogBackColor(color);
}

void Application::setAnalogFaceColor(TColor color)
{
    if (m_view)
        m_view->setAnalogFaceColor(color);
}

void Application::hideSpeedBar()
{
    if (m_view)
        m_view->hideSpeedBar();
}

void Application::openMessageAlarm(const std::string &text, const std::string &waveFile)
{
    if (m_windows)
        m_windows->openMessageAlarm(text, waveFile);
}

void Application::runDosLine(const std::string &program, const std::string &parameters)
{
    // A program that names no file is not worth closing the clock for (it is never looked up on PATH).
    if (!m_services.launcher.findFile(program)) {
        std::fprintf(stderr, "horavox: the DOS line's program %s is not a file; the clock stays open\n",
                     program.c_str());
        return;
    }
    // The program runs once the clock has saved and closed; a close that is refused runs nothing.
    m_dosLine.emplace(program, parameters);
    if (m_view)
        m_view->closeWindow();
}
