// The real program restart: the waiter installed beside the clock runs the program, then the clock.
#include "platform/launcher/WaiterRestart.h"

#include "platform/launcher/RunThenRestart.h"

#include <unistd.h>

WaiterRestart::WaiterRestart(std::string home, std::string jobFolder)
    : m_home(std::move(home)), m_jobFolder(std::move(jobFolder))
{}

bool WaiterRestart::runThenRestart(const std::string &program, const std::string &parameters)
{
    const std::string self = RunThenRestart::currentExecutable();
    if (self.empty())
        return false;
    const RunThenRestart run{RunThenRestart::waiterFor(self),
                             self,
                             static_cast<int>(::getpid()),
                             program,
                             parameters,
                             m_home,
                             m_jobFolder};
    return run.start();
}
