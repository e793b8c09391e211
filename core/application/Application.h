// The application object: owns the shared state, the services, the tick, the announcer, the alarm
// passes and the close sequence; is the one place where a setting changes. The windows are opened by
// the register the widgets side sets here.
#pragma once

#include "cdplayer/CdPlayer.h"
#include "core/application/ClockServices.h"
#include "core/application/ClockState.h"
#include "core/application/CloseSequence.h"
#include "core/firing/AlarmActions.h"
#include "core/firing/AlarmHost.h"
#include "core/firing/AlarmPasses.h"
#include "core/settings/SettingsKey.h"
#include "core/settings/SettingsLoadHost.h"
#include "core/tick/ClockTick.h"
#include "core/tick/TickHost.h"
#include "core/titlebar/TitleBar.h"
#include "hotkey/TMacroSet.h"
#include "platform/ErrorSink.h"
#include "voice/Announcer.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ClockView;
class SpeechService;
class WindowRegister;

class Application : public ErrorSink,
                    private TickHost,
                    private SettingsLoadHost,
                    private AlarmHost,
                    private CloseSequence::Host
{
public:
    Application(std::string dataFolder, const ClockServices &services);
    ~Application() override;
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The shared state.
    TClockSettings &settings() { return m_state.settings; }
    const TClockSettings &settings() const { return m_state.settings; }
    const HotKeySettings &hotKey() const { return m_state.hotKey; }
    const SpeechSettings &speech() const { return m_state.speech; }
    const QuietHours &quietHours() const { return m_state.quiet; }
    AlarmTable &alarmTable() { return m_state.alarmTable; }
    CdPlayerState &cdPlayer() { return m_state.cdPlayer; }
    // The CD player's state and rules, beside those flags: they outlive the player window.
    CdPlayer &player() { return m_player; }
    // "Horavox.ini": the settings and the windows' placements.
    Profile &profile() { return m_state.profile; }
    const std::string &dataFolder() const { return m_state.dataFolder; }
    // A file of the data folder ("Alarm.REc", "Timeup.Rec", "CDNames.REc", "CstmCol.Str").
    std::string dataFile(const std::string &name) const { return m_state.dataFolder + "/" + name; }
    ClockState &state() { return m_state; }

    // The services.
    const Clock &clock() const { return m_services.clock; }
    Sound &sound() { return m_services.sound; }
    ClipSource &clips() { return m_services.clips; }
    Launcher &launcher() { return m_services.launcher; }
    Desktop &desktop() { return m_services.desktop; }
    // The CD drive: it belongs to the application, so a disc plays on when the player window closes.
    CdAudioDevice &cdDevice() { return m_services.cd; }
    const ElapsedClock &elapsedClock() const { return m_services.elapsed; }
    // The desktop's speech service (nullptr: none; the clips speak), and how the locale writes the
    // time in a language the phrase table lacks. The sound the application was given should count the
    // service's speech as playing (SpeechAwareSound).
    void setSpeechService(SpeechService *service, Announcer::TimeFormat shortTime = {});
    SpeechService *speechService() const { return m_speechService; }

    ClockTick &tick() { return m_tick; }
    TitleBar &titleBar() { return m_titleBar; }
    // The hot-key service's component; the options dialog's key chooser works on its engine.
    TMacroSet &macroSet() { return MacroSet1; }
    AlarmActions &alarmActions() { return m_alarmActions; }
    AlarmPasses &alarmPasses() { return m_alarmPasses; }

    // The widgets side: the windows the program opens, and the error box. The alarm actions open
    // theirs in it directly.
    void setWindows(WindowRegister *windows);
    WindowRegister *windows() const { return m_windows; }

    // The main window's creation steps in their order, the window doing its own through the view.
    // An error stops the steps after it; it is kept (creationError) and shown once the window is up.
    void FormCreate(ClockView &view);
    const std::string &creationError() const { return m_creationError; }
    // Everything to tell the user once the window is up: the creation error and what went wrong
    // without stopping the steps.
    const std::vector<std::string> &startupNotices() const { return m_startupNotices; }
    // The main window is up: the start-up notices are shown, and later ones go to the box at once.
    void showStartupNotices();
    // The main window is going away: nothing is sent to it any more.
    void detachView();

    // Setting a value: the field changes and is written at the next save point.
    template <typename T> void setSetting(T TClockSettings::*field, T value, SettingsKey key)
    {
        m_state.settings.*field = std::move(value);
        settingChanged(key);
    }
    void settingChanged(SettingsKey key);
    // The options dialog closed with OK: its working copy becomes the live settings as a whole, every
    // key counts as set by the user, the display is applied in its options form and the save point runs.
    void applyOptions(const TClockSettings &settings, const HotKeySettings &hotKey);
    // The voice choice and the quiet hours of the options dialog (before applyOptions, whose save
    // point writes them).
    void applyVoiceChoice(const SpeechSettings &speech, const QuietHours &quiet);

    // The save point: the settings into "Horavox.ini" (written once), then the alarm file. The errors
    // go to the error box, or to standard error when there is no user to ask; they are returned too.
    using Report = SaveReport;
    ClockState::SaveErrors savePoint(Report report) override;
    // The same; true when everything was written.
    bool SaveSettings(Report report) { return savePoint(report).empty(); }

    // A second copy was started: the time is spoken at once, and the window comes to the front.
    void announceRequest();
    // The hot key: announce now, running one tick at once.
    void AnnounceTimeCallback();

    // The application's error box (standard error when no window can show it).
    void reportError(const std::string &text) override;

    // The close of the clock, whichever way it comes.
    CloseSequence &closing() { return m_closing; }

    // Whether the clock has anything to do between whole minutes: seconds shown, or the free resources
    // to follow in a title. The title-bar clock alone follows the windows by the desktop's events.
    bool needsEverySecond() const;

    // The window decorated last gets its own title back (both title-bar options off, the clock ends).
    void restoreTitleBar() override;

private:
    // TickHost (the tick shows its text in the view directly)
    void tickFinished() override;
    void titleBarStep(const std::string &displayText) override;
    void titleBarDisplayStep() override;
    // SettingsLoadHost (the loader's display steps go to the view directly)
    void registerHotKey() override;
    void switchBalloonHintsOn() override;
    // The hot key's errors at start-up are said once the window is up; loading goes on.
    void startupNotice(const std::string &text);
    // AlarmHost (the alarm's windows come from the register directly)
    void runDosLine(const std::string &program, const std::string &parameters) override;
    // CloseSequence::Host
    bool tickBusy() const override { return m_tick.busy(); }
    void beep() override;
    bool whenErrorsRead(std::function<void()> then) override;
    void reportAlarmError(const std::string &text) override { reportError(text); }

    // Alarms ran: the alarm file is written at once.
    void recordRuns();
    // Once-only alarms passed over: one box names them all.
    void passedOver(const std::vector<AlarmPasses::PassedOver> &passed, bool atStartup);

    // The desktop tells of another active window or a new title: the title-bar step runs at once.
    void titleBarChanged();
    // After a change of settings: the title-bar step runs at once, or with both options off the
    // decorated window is given back.
    void titleBarOptionsChanged();

    ClockState m_state;
    ClockServices m_services;
    Announcer m_announcer;
    ClockTick m_tick;
    TitleBar m_titleBar;
    AlarmActions m_alarmActions;
    AlarmPasses m_alarmPasses;
    CdPlayer m_player;
    TMacroSet MacroSet1;
    SpeechService *m_speechService = nullptr;
    ClockView *m_view = nullptr;
    WindowRegister *m_windows = nullptr;
    std::string m_creationError;
    std::string m_runWriteError; // the last failure to write the runs, said once on standard error
    std::vector<std::string> m_startupNotices;
    bool m_windowUp = false;
    CloseSequence m_closing;
};
