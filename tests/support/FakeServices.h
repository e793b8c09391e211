// Every service of the application object as a fake, for tests that make an Application.
#pragma once

#include "app/application/ClockServices.h"
#include "cdplayer/SimulatedCdDevice.h"
#include "hotkey/FakeMacroEngine.h"
#include "platform/FakeClock.h"
#include "platform/FakeDesktop.h"
#include "platform/FakeElapsedClock.h"
#include "platform/FakeLauncher.h"
#include "platform/FakeProgramRestart.h"
#include "platform/FakeSound.h"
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
