// The application's and the window register's side of the alarm actions, for tests: records what it
// was asked to open or run.
#pragma once

#include "core/firing/AlarmHost.h"
#include "core/firing/AlarmWindows.h"

#include <string>
#include <utility>
#include <vector>

class FakeAlarmHost : public AlarmHost, public AlarmWindows
{
public:
    void openMessageAlarm(const std::string &text, const std::string &waveFile) override
    {
        messages.emplace_back(text, waveFile);
    }
    void openCdPlayer() override { ++cdPlayerOpened; }
    void runDosLine(const std::string &program, const std::string &parameters) override
    {
        dosLines.emplace_back(program, parameters);
    }

    void reportAlarmError(const std::string &text) override { errors.push_back(text); }

    std::vector<std::pair<std::string, std::string>> messages; // text, wave
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, std::string>> dosLines; // program, parameters
    int cdPlayerOpened = 0;
};
