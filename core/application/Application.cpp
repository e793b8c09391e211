// The application object: the creation steps, the one place where settings change, the save point,
// and the hosts the tick, the settings loader and the alarm actions call.
#include "core/application/Application.h"

#include "common/EInOutError.h"
#include "common/TimeText.h"
#include "core/application/ClockView.h"
#include "core/application/WindowRegister.h"
#include "hotkey/AnnounceTimeHotKey.h"
#include "hotkey/EHookError.h"
#include "hotkey/EInstallMacro.h"
#include "hotkey/KeyCode.h"
#include "platform/Clock.h"
#include "platform/SystemClock.h"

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
      MacroSet1(services.macros), m_closing(*this, services.restart)
{
    m_tick.setAnnouncer(&m_announcer);
    m_tick.setAlarms(&m_alarmPasses);
    m_tick.setVoiceChoice(&m_state.speech, &m_state.quiet);
    m_announcer.setProblemHandler([this](const std::string &text) { startupNotice(text); });
    m_alarmPasses.setRunsRecorded([this] { recordRuns(); });
    m_alarmPasses.setPassedOver([this](const std::vector<AlarmPasses::PassedOver> &passed, bool atStartup) {
        passedOver(passed, atStartup);
    });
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

void Application::setWindows(WindowRegister *windows)
{
    m_windows = windows;
    m_alarmActions.setWindows(windows);
}

void Application::FormCreate(ClockView &view)
{
    m_view = &view;
    m_tick.setView(&view);
    m_closing.attach(&view);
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
        m_state.settingsFile.load(m_state.settings, m_state.hotKey, view, *this);
        m_state.voiceChoiceFile.load(m_state.speech, m_state.quiet, m_startupNotices);
        view.ApplyDisplaySettings(DisplayForm::Creation);
        if (m_windows)
            m_windows->setHints(m_state.settings.ShowHints, m_state.settings.BHints);
        m_tick.AlarmInitPending = true;
        m_state.alarmTable.LoadAlarmTable(m_state.alarmFilePath());
        if (const auto written = m_state.alarmTable.loadedFileTime())
            m_alarmPasses.setLastRunning(SystemClock::localTime(static_cast<time_t>(*written), 0));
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
    m_tick.setView(nullptr);
    m_closing.attach(nullptr);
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

void Application::applyVoiceChoice(const SpeechSettings &speech, const QuietHours &quiet)
{
    m_state.speech = speech;
    m_state.quiet = quiet;
    m_state.voiceChoiceFile.markChanged();
}

void Application::setSpeechService(SpeechService *service, Announcer::TimeFormat shortTime)
{
    m_speechService = service;
    m_announcer.setSpeechService(service);
    m_announcer.setShortTimeFormat(std::move(shortTime));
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

void Application::recordRuns()
{
    // Only the alarm file: the settings wait for the next save point. A failure is said on standard
    // error once until a write succeeds; the save points say it to the user.
    try {
        m_state.alarmTable.SaveAlarmTable(m_state.alarmFilePath());
        m_runWriteError.clear();
    } catch (const EInOutError &e) {
        if (m_runWriteError != e.what())
            std::fprintf(stderr, "horavox: %s\n", e.what());
        m_runWriteError = e.what();
    }
}

void Application::passedOver(const std::vector<AlarmPasses::PassedOver> &passed, bool atStartup)
{
    std::string text =
        std::string(passed.size() == 1 ? "This once-only alarm" : "These once-only alarms") +
        (atStartup ? " came while the clock was not running" : " came while the computer slept") +
        " and did not run:";
    for (const AlarmPasses::PassedOver &alarm : passed)
        text += "\n" + FormatDateTime(kTimeFormat, alarm.minute) + "  " +
                FormatDateTime(kShortDateFormat, alarm.minute) + "  " + alarm.text;
    // Before the window is up it waits for it, as every start-up notice does.
    startupNotice(text);
    // Said once: the file's new time shows that the clock has run past them.
    if (atStartup)
        recordRuns();
}

void Application::announceRequest()
{
    // Spoken now, as the hot key does: the next tick may be a whole minute away when nothing on the
    // screen changes each second.
    m_tick.announceAndTick();
    if (m_view)
        m_view->bringToFront();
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

bool Application::needsEverySecond() const
{
    // The analog face moves its own second hand, and the desktop tells of other free resources: the
    // tick needs the second only for the seconds of the digital text or of the title-bar clock.
    const TClockSettings &s = m_state.settings;
    return s.ShowSec && (s.Digital || s.TitleBarClock);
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

void Application::titleBarStep(const std::string &displayText)
{
    m_titleBar.TitleBarStep(displayText);
}

void Application::titleBarDisplayStep()
{
    m_titleBar.DisplayStep();
}

void Application::tickFinished()
{
    m_closing.tickFinished();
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

void Application::runDosLine(const std::string &program, const std::string &parameters)
{
    // A program that names no file is not worth closing the clock for (it is never looked up on PATH).
    if (!m_services.launcher.findFile(program)) {
        reportError("The DOS line's program " + program +
                    " could not be started: there is no such file (a name with a slash: a full path, "
                    "~/ or one in the home folder). The clock stays open.");
        return;
    }
    m_closing.closeForProgram(program, parameters);
}

void Application::beep()
{
    m_services.sound.MessageBeep(0);
}

bool Application::whenErrorsRead(std::function<void()> then)
{
    if (!m_windows)
        return false;
    m_windows->whenErrorsRead(std::move(then));
    return true;
}
