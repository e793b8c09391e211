// The program's shared state: made once by the application object and handed to whoever uses it.
#pragma once

#include "alarms/AlarmTable.h"
#include "app/settings/SettingsFile.h"
#include "app/settings/TClockSettings.h"
#include "cdplayer/CdPlayerState.h"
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

    // The save point: every settings key into the profile, the settings file written once, then the
    // alarm file, each attempted whatever became of the other. Returns the errors, empty when all was
    // written.
    std::vector<std::string> saveFiles();

    std::string dataFolder;
    Profile profile; // "Horavox.ini": the settings and the window placements
    SettingsFile settingsFile;
    TClockSettings settings; // the live settings
    HotKeySettings hotKey;
    AlarmTable alarmTable;  // the 50 alarm slots
    CdPlayerState cdPlayer; // the CD player's flags, which alarms set
};
