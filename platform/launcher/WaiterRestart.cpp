// The real program restart: the waiter installed beside the clock runs the program, then the clock.
#include "platform/launcher/WaiterRestart.h"

#include "platform/launcher/PosixLauncher.h"
#include "platform/launcher/RunThenRestart.h"

#include <unistd.h>

// The environment is copied here, so variables the clock sets later do not reach the waiter or the
// program. Build this object before setting them.
WaiterRestart::WaiterRestart(std::string home, std::string jobFolder)
    : m_home(std::move(home)), m_jobFolder(std::move(jobFolder)),
      m_environment(PosixLauncher::currentEnvironment())
{}

// True means only that the waiter was started, not that the program ran. The waiter waits for this
// process to end, so the caller must then close the clock.
bool WaiterRestart::runThenRestart(const std::string &program, const std::string &parameters)
{
    const std::string self = RunThenRestart::currentExecutable();
    if (self.empty())
        return false;
    RunThenRestart run;
    run.waiter = RunThenRestart::waiterFor(self);
    run.clock = self;
    run.clockPid = static_cast<int>(::getpid());
    run.program = program;
    run.parameters = parameters;
    run.home = m_home;
    run.jobFolder = m_jobFolder;
    run.environment = m_environment;
    return run.start();
}
