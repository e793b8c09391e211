// What an alarm does when it runs and when its stop time comes, decided by its text.
#include "core/firing/AlarmActions.h"

#include "platform/CommandLine.h"

#include <array>
#include <string>
#include <utility>

namespace {

constexpr std::string_view kNone = "NONE";

// Why a program could not be started, from the code the start returned.
std::string startFailure(std::uint16_t code)
{
    switch (code) {
    case Launcher::FileNotFound:
        return "there is no such file";
    case Launcher::PathNotFound:
        return "a folder of its path is missing";
    case Launcher::AccessDenied:
        return "permission denied";
    case Launcher::OutOfMemory:
        return "out of memory, or too many programs running";
    default:
        return "it is not a program that can be started, and no program opens it";
    }
}

} // namespace

AlarmActions::AlarmActions(TClockSettings &settings, CdPlayerState &cdPlayer, Sound &sound,
                           Launcher &launcher, Desktop &desktop, AlarmHost &host,
                           std::function<void(SettingsKey)> settingChanged)
    : m_settings(settings), m_cdPlayer(cdPlayer), m_sound(sound), m_launcher(launcher), m_desktop(desktop),
      m_host(host), m_settingChanged(std::move(settingChanged))
{}

AlarmText AlarmActions::read(const TAlarmRec &slot) const
{
    return AlarmText(slot.Text.bytes(), [this](std::string_view name) { return m_launcher.findFile(name); });
}

void AlarmActions::adoptStoredSlot(const TAlarmRec &slot)
{
    if (slot.Instance >= 32)
        m_launcher.reserve(slot.Instance);
}

void AlarmActions::playAlarmSound(const TAlarmRec &slot)
{
    // An empty name is no sound too (a stop can come before the run that writes "NONE").
    if (!slot.WaveFile.empty() && slot.WaveFile.bytes() != kNone)
        m_sound.sndPlaySound(slot.WaveFile.str(), Sound::SND_ASYNC);
}

template <typename T> void AlarmActions::setSetting(T &field, T value, SettingsKey key)
{
    if (field == value)
        return;
    field = value;
    if (m_settingChanged)
        m_settingChanged(key);
}

void AlarmActions::fireActions(TAlarmRec &slot)
{
    if (slot.WaveFile.empty())
        slot.WaveFile.assign(kNone);

    const AlarmText text = read(slot);
    switch (text.line()) {
    case AlarmLine::File:
        fileAlarm(slot, text);
        break;
    case AlarmLine::Cmd:
        cmdLine(slot, text);
        break;
    case AlarmLine::Dos:
        dosLine(slot, text);
        break;
    case AlarmLine::CdRom:
        cdromLine(slot, text);
        break;
    case AlarmLine::Message:
        if (m_windows)
            m_windows->openMessageAlarm(text.text(), slot.WaveFile.str());
        break;
    }
}

void AlarmActions::fileAlarm(TAlarmRec &slot, const AlarmText &text)
{
    if (text.hasKeyWord(".WAV")) {
        // The whole text is the sound; when no file has that whole name the default sound plays.
        m_sound.sndPlaySound(text.wholeTextFile().value_or(text.text()), Sound::SND_ASYNC);
        return;
    }
    playAlarmSound(slot);
    const int show = slot.RunMinimized ? Launcher::SW_SHOWMINNOACTIVE : Launcher::SW_SHOWNORMAL;
    // The first word names the program and the rest are its arguments; a text that only names a file
    // as a whole (a name with blanks) is started as that one file.
    const std::string &path = text.firstWordFile() ? *text.firstWordFile() : *text.wholeTextFile();
    const std::uint16_t instance =
        text.firstWordFile() ? m_launcher.WinExec(text.text(), show) : m_launcher.start({path}, show);
    slot.Instance = instance;
    if (instance < 32)
        m_host.reportAlarmError("The alarm's program " + path + " could not be started: " +
                                startFailure(instance) + " (error " + std::to_string(instance) + ").");
    if (instance >= 32 && slot.RunMinimized) {
        if (const auto pid = m_launcher.pidOf(instance))
            m_desktop.minimizeWindowsOfProcess(*pid);
    }
}

void AlarmActions::cmdLine(const TAlarmRec &slot, const AlarmText &text)
{
    // The first match counts, so "15MIN" never reads as "5MIN".
    static constexpr std::array<std::pair<std::string_view, std::int16_t>, 6> intervals{{
        {"60MIN", 60},
        {"30MIN", 30},
        {"15MIN", 15},
        {"10MIN", 10},
        {"5MIN", 5},
        {"1MIN", 1},
    }};
    for (const auto &[word, minutes] : intervals) {
        if (text.hasKeyWord(word)) {
            setSetting(m_settings.HowOften, minutes, SettingsKey::HowOften);
            break;
        }
    }
    if (text.hasKeyWord("PLAYVOICE"))
        setSetting(m_settings.PlayVoice, true, SettingsKey::PlayVoice);
    if (text.hasKeyWord("PLAYWAVE"))
        setSetting(m_settings.PlayWave, true, SettingsKey::PlayWave);
    std::int16_t beforeAfter = m_settings.BeforeAfter;
    if (text.hasKeyWord("BEFORE"))
        beforeAfter = 1;
    if (text.hasKeyWord("AFTER"))
        beforeAfter = 2;
    setSetting(m_settings.BeforeAfter, beforeAfter, SettingsKey::BeforeAfter);
    playAlarmSound(slot);
}

void AlarmActions::dosLine(const TAlarmRec &slot, const AlarmText &text)
{
    // "DOS program parameters": the rest from the fifth character, its first word the program, read
    // as every command line is (a quoted name may hold blanks), the text after it the parameters.
    const std::string &line = text.text();
    const std::string rest = line.size() > 4 ? line.substr(4) : std::string();
    const auto [program, parameters] = CommandLine::firstWordAndRest(rest);
    playAlarmSound(slot);
    // With no program named there is nothing to run, and no reason to close the clock.
    if (!program.empty())
        m_host.runDosLine(program, parameters);
}

void AlarmActions::cdromLine(const TAlarmRec &slot, const AlarmText &text)
{
    playAlarmSound(slot);
    m_cdPlayer.StartRequest = true;
    if (text.hasKeyWord("LOOP"))
        m_cdPlayer.StartMode = CdPlayerState::Loop;
    if (text.hasKeyWord("SHUFFLE"))
        m_cdPlayer.StartMode = CdPlayerState::Shuffle;
    if (text.hasKeyWord("PLAYLIST"))
        m_cdPlayer.StartMode = CdPlayerState::PlayList;
    if (m_windows)
        m_windows->openCdPlayer();
}

void AlarmActions::stopActions(TAlarmRec &slot)
{
    StopInstance = slot.Instance;
    const AlarmText text = read(slot);
    switch (text.line()) {
    case AlarmLine::File:
        // An error code, an ended program or a number from an earlier run closes nothing.
        if (StopInstance >= 32) {
            if (const auto pid = m_launcher.pidOf(StopInstance))
                m_desktop.closeWindowsOfProcess(*pid);
        }
        break;
    case AlarmLine::Cmd:
        if (text.hasKeyWord("PLAYVOICE"))
            setSetting(m_settings.PlayVoice, false, SettingsKey::PlayVoice);
        if (text.hasKeyWord("PLAYWAVE"))
            setSetting(m_settings.PlayWave, false, SettingsKey::PlayWave);
        playAlarmSound(slot);
        break;
    case AlarmLine::CdRom:
        if (m_cdPlayer.CDPlayerOpen) {
            m_cdPlayer.StartRequest = true;
            m_cdPlayer.StopRequest = true;
            playAlarmSound(slot);
        }
        break;
    case AlarmLine::Dos:
    case AlarmLine::Message:
        break;
    }
}
