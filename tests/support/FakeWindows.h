// The program's windows for tests of the application object: records what it was asked to open.
#pragma once

#include "core/application/WindowRegister.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class FakeWindows : public WindowRegister
{
public:
    void openOptions() override { opened.push_back("options"); }
    void openAlarmEditor() override { opened.push_back("alarm editor"); }
    void openCdPlayer() override { opened.push_back("cd player"); }
    void openTimerUp() override { opened.push_back("timer up"); }
    void openTimerDown() override { opened.push_back("timer down"); }
    void openMessageAlarm(const std::string &text, const std::string &waveFile) override
    {
        messages.emplace_back(text, waveFile);
    }
    void openAbout() override { opened.push_back("about"); }
    void showHelp(int context) override { help.push_back(context); }
    void showError(const std::string &text) override { errors.push_back(text); }
    // The error boxes count as open until answerErrors(): what waits for them waits till then.
    void whenErrorsRead(std::function<void()> then) override
    {
        if (errors.empty())
            then();
        else
            waitingForErrors.push_back(std::move(then));
    }
    void answerErrors()
    {
        errors.clear();
        std::vector<std::function<void()>> waiting;
        waiting.swap(waitingForErrors);
        for (const auto &then : waiting)
            then();
    }
    void setHints(bool showHints, bool balloons) override { hints = {showHints, balloons}; }

    std::vector<std::string> opened;
    std::vector<std::pair<std::string, std::string>> messages; // text, wave
    std::vector<int> help;
    std::vector<std::string> errors;
    std::vector<std::function<void()>> waitingForErrors;
    std::pair<bool, bool> hints{true, true};
};
