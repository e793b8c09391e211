// A desktop for tests: records which processes' windows were asked to close or minimize.
#pragma once

#include "platform/Desktop.h"

#include <vector>

class FakeDesktop : public Desktop
{
public:
    int closeWindowsOfProcess(int pid) override
    {
        closed.push_back(pid);
        return windowsPerProcess;
    }
    void minimizeWindowsOfProcess(int pid) override { minimized.push_back(pid); }

    std::vector<int> closed;
    std::vector<int> minimized;
    int windowsPerProcess = 1;
};
