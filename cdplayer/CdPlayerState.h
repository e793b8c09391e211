// The CD player's flags that outlive its window: how alarms ask the player to start and stop.
#pragma once

#include <cstdint>

// One instance, owned by the application object; the alarm actions set the requests and the player's
// one-second poll carries them out.
struct CdPlayerState
{
    enum Mode : std::int16_t {
        Loop = 1,
        Shuffle = 2,
        PlayList = 4,
    };

    bool CDPlayerOpen = false;  // the player window exists
    bool StartRequest = false;  // an alarm asks to start playing
    std::int16_t StartMode = 0; // the play mode that goes with StartRequest; keeps its last value
    bool StopRequest = false;   // an alarm asks to stop the disc
};
