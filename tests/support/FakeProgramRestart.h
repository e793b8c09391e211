// A program restart for tests: records the programs it was asked to run.
#pragma once

#include "platform/ProgramRestart.h"

#include <string>
#include <utility>
#include <vector>

class FakeProgramRestart : public ProgramRestart
{
public:
    bool runThenRestart(const std::string &program, const std::string &parameters) override
    {
        runs.emplace_back(program, parameters);
        return starts;
    }

    std::vector<std::pair<std::string, std::string>> runs; // program, parameters
    bool starts = true;
};
