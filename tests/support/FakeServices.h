// Every service of the application object as a fake, for tests that make an Application.
#pragma once

#include "core/application/ClockServices.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/FakeElapsedClock.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/FakeMacroEngine.h"
#include "tests/support/FakeProgramRestart.h"
#include "tests/support/FakeSound.h"
#include "tests/support/SimulatedCdDevice.h"
#include "voice/ClipSource.h"

#include <memory>
#include <vector>

// Every clip is there, as a few bytes of silence.
struct SilentClips : ClipSource
{
    std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view) override
    {
        return std::make_shared<const std::vector<std::uint8_t>>(4, 0);
    }
};

struct FakeServices
{
    FakeClock clock;
    FakeSound sound;
    SilentClips clips;
    FakeLauncher launcher;
    FakeDesktop desktop;
    FakeProgramRestart restart;
    FakeMacroEngine macros;
    SimulatedCdDevice cd;
    FakeElapsedClock elapsed;

    ClockServices services()
    {
        return ClockServices{clock, sound, clips, launcher, desktop, restart, macros, cd, elapsed};
    }
};
