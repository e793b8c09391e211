// The real program restart: the waiter installed beside the clock runs the program, then the clock.
#pragma once

#include "platform/ProgramRestart.h"

#include <string>
#include <vector>

class WaiterRestart : public ProgramRestart
{
public:
    // home: where "~/" points and the program's working folder (empty when the user has none);
    // jobFolder: a private folder of the user's for the job file the waiter reads.
    WaiterRestart(std::string home, std::string jobFolder);

    bool runThenRestart(const std::string &program, const std::string &parameters) override;

private:
    std::string m_home;
    std::string m_jobFolder;
    std::vector<std::string> m_environment; // as the clock was started, taken when this is made
};
