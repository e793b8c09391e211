// The program's sound device and voice clips, chosen once for the whole program.
#pragma once

#include "platform/Sound.h"
#include "voice/ClipSource.h"

#include <memory>

class ProgramSound
{
public:
    ProgramSound();
    ~ProgramSound();
    Sound &sound() { return *m_sound; }
    ClipSource &clips() { return *m_clips; }

private:
    std::unique_ptr<Sound> m_sound;
    std::unique_ptr<ClipSource> m_clips;
};
