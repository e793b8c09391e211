// The program's shared state: made once by the application object and handed to whoever uses it.
#pragma once

#include "alarms/AlarmTable.h"
#include "cdplayer/CdPlayerState.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/TClockSettings.h"
#include "platform/Profile.h"

#include <string>
#include <vector>

struct ClockState
{
    explicit ClockState(std::string folder)
        : dataFolder(std::move(folder)), profile(dataFolder + "/" + kSettingsFileName), settingsFile(profile)
    {}
    ClockState(const ClockState &) = delete;
    ClockState &operator=(const ClockState &) = delete;

    std::string alarmFilePath() const { return dataFolder + "/" + kAlarmFileName; }

    // What a save point could not write.
    struct SaveErrors
    {
        std::string settings; // the settings file; empty when written, or when it was never read
        std::string alarms;   // the alarm file, also when it was not written because it was never read
        // The alarm file was read, alarms were changed since it was last read or written, and writing
        // them failed: a later save may yet succeed. A failed write that loses no change (a read-only
        // folder, nothing edited) and a file that was never read hold nothing up.
        bool alarmWriteFailed = false;
        bool empty() const { return settings.empty() && alarms.empty(); }
        std::vector<std::string> list() const;
    };

    // The save point: every settings key into the profile, the settings file written once, then the
    // alarm file, each attempted whatever became of the other. A settings file that could not be read
    // at start-up is not written and not reported again (it was reported then).
    SaveErrors saveFiles();

    std::string dataFolder;
    Profile profile; // "Horavox.ini": the settings and the window placements
    SettingsFile settingsFile;
    TClockSettings settings; // the live settings
    HotKeySettings hotKey;
    AlarmTable alarmTable;  // the 50 alarm slots
    CdPlayerState cdPlayer; // the CD player's flags, which alarms set
};
