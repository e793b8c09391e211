// The save point of the program's files.
#include "app/application/ClockState.h"

#include "common/EInOutError.h"

#include <cerrno>
#include <cstring>

std::vector<std::string> ClockState::saveFiles()
{
    std::vector<std::string> errors;
    settingsFile.write(settings, hotKey);
    if (!profile.save())
        errors.push_back("The settings could not be saved to " + profile.path() + ": " +
                         std::strerror(errno));
    try {
        alarmTable.SaveAlarmTable(alarmFilePath());
    } catch (const EInOutError &e) {
        errors.push_back(e.what());
    }
    return errors;
}
