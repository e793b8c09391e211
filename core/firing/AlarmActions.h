// What an alarm does when it runs and when its stop time comes, decided by its text.
#pragma once

#include "alarms/TAlarmRec.h"
#include "cdplayer/CdPlayerState.h"
#include "core/firing/AlarmHost.h"
#include "core/firing/AlarmText.h"
#include "core/firing/AlarmWindows.h"
#include "core/settings/SettingsKey.h"
#include "core/settings/TClockSettings.h"
#include "platform/Desktop.h"
#include "platform/Launcher.h"
#include "platform/Sound.h"

#include <cstdint>
#include <functional>

class AlarmActions
{
public:
    // settingChanged is told each settings key a CMD line changed, so that the next save point writes it.
    AlarmActions(TClockSettings &settings, CdPlayerState &cdPlayer, Sound &sound, Launcher &launcher,
                 Desktop &desktop, AlarmHost &host, std::function<void(SettingsKey)> settingChanged);

    // The windows a message alarm or a CDROM line opens (nullptr: none yet; the alarm opens none).
    void setWindows(AlarmWindows *windows) { m_windows = windows; }

    // The run of a due alarm, after the tick has set its StopAt and NextRun.
    void fireActions(TAlarmRec &slot);
    // The slot's stop time has come.
    void stopActions(TAlarmRec &slot);

    // A slot as read from the alarm file: an instance number it holds is from an earlier run of the
    // clock and must match nothing in this one.
    void adoptStoredSlot(const TAlarmRec &slot);

    // Forgets the started programs that have ended (once a minute is enough; more often is cheap).
    void reapEnded() { m_launcher.reap(); }

    // How the text of a slot reads now (files are looked up again each time).
    AlarmText read(const TAlarmRec &slot) const;

    // The instance whose windows the last stop action asked to close.
    std::uint16_t StopInstance = 0;

private:
    void playAlarmSound(const TAlarmRec &slot);
    void fileAlarm(TAlarmRec &slot, const AlarmText &text);
    void cmdLine(const TAlarmRec &slot, const AlarmText &text);
    void dosLine(const TAlarmRec &slot, const AlarmText &text);
    void cdromLine(const TAlarmRec &slot, const AlarmText &text);
    template <typename T> void setSetting(T &field, T value, SettingsKey key);

    TClockSettings &m_settings;
    CdPlayerState &m_cdPlayer;
    Sound &m_sound;
    Launcher &m_launcher;
    Desktop &m_desktop;
    AlarmHost &m_host;
    AlarmWindows *m_windows = nullptr;
    std::function<void(SettingsKey)> m_settingChanged;
};
