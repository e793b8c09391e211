// The outside world as the windows reach it: the backends chosen once in main.cpp, fakes in tests.
#pragma once

class ClipSource;
class Clock;
class Desktop;
class Launcher;
class Sound;

struct ClockServices
{
    const Clock &clock;
    Sound &sound;
    ClipSource &clips;
    Launcher &launcher;
    Desktop &desktop;
};
