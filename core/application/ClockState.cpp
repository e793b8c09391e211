// The save point of the program's files.
#include "core/application/ClockState.h"

#include "common/EInOutError.h"

#include <cerrno>
#include <cstring>

std::vector<std::string> ClockState::SaveErrors::list() const
{
    std::vector<std::string> errors;
    if (!settings.empty())
        errors.push_back(settings);
    if (!alarms.empty())
        errors.push_back(alarms);
    return errors;
}

ClockState::SaveErrors ClockState::saveFiles()
{
    SaveErrors errors;
    settingsFile.write(settings, hotKey);
    if (profile.loadError() == 0 && !profile.save())
        errors.settings =
            "The settings could not be saved to " + profile.path() + ": " + std::strerror(errno);
    switch (alarmTable.loadState()) {
    case AlarmTable::LoadState::Loaded:
        try {
            alarmTable.SaveAlarmTable(alarmFilePath());
        } catch (const EInOutError &e) {
            errors.alarms = e.what();
            errors.alarmWriteFailed = alarmTable.changedSinceStored();
        }
        break;
    case AlarmTable::LoadState::Failed:
        // Edits made in this run live only in memory: say so at every save point.
        errors.alarms = "The alarm file " + alarmFilePath() +
                        " was not written, because it could not be read when the clock started (" +
                        alarmTable.loadError() + "). The alarms changed since then are not saved.";
        break;
    case AlarmTable::LoadState::NotLoaded:
        break;
    }
    return errors;
}
