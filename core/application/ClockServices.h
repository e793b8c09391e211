// The outside world as the program reaches it: the backends chosen once in main.cpp, fakes in tests.
#pragma once

class CdAudioDevice;
class ClipSource;
class Clock;
class Desktop;
class ElapsedClock;
class Launcher;
class MacroEngine;
class ProgramRestart;
class Sound;

struct ClockServices
{
    const Clock &clock;
    Sound &sound;
    ClipSource &clips;
    Launcher &launcher;
    Desktop &desktop;
    ProgramRestart &restart;     // a DOS line: the program runs while the clock is closed
    MacroEngine &macros;         // the global hot key
    CdAudioDevice &cd;           // the CD drive (or disc image); a disc plays on when the player closes
    const ElapsedClock &elapsed; // how long something took: the timers
};
