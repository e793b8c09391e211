// The alarm actions wired to fakes: sound, launcher, desktop and the main window.
#pragma once

#include "FakeAlarmHost.h"
#include "core/firing/AlarmActions.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/FakeSound.h"

#include <gtest/gtest.h>

#include <vector>

class AlarmFixture : public ::testing::Test
{
protected:
    AlarmFixture()
    {
        launcher.files = {"/opt/apps/editor", "/opt/apps/mixer", "/home/u/sounds/bell.wav",
                          "/home/u/My Notes.txt"};
        settings.HowOften = 30;
        settings.BeforeAfter = 1;
        actions.setWindows(&host);
    }

    static TAlarmRec alarm(const char *text, const char *wave = "NONE")
    {
        TAlarmRec rec;
        rec.Kind = Daily;
        rec.Active = 1;
        rec.Text.assign(text);
        rec.WaveFile.assign(wave);
        return rec;
    }

    std::vector<std::string> played() const
    {
        std::vector<std::string> names;
        for (const auto &call : sound.calls)
            names.push_back(call.fileName);
        return names;
    }

    TClockSettings settings;
    CdPlayerState cd;
    FakeSound sound;
    FakeLauncher launcher;
    FakeDesktop desktop;
    FakeAlarmHost host;
    std::vector<SettingsKey> changed;
    AlarmActions actions{
        settings, cd, sound, launcher, desktop, host, [this](SettingsKey k) { changed.push_back(k); }};
};
