// The SDL2 device (silent, and said so once, when there is none) and the clips compiled into the program.
#include "app/ProgramSound.h"

#include "platform/sound/SdlSound.h"
#include "voice/QtClipSource.h"

ProgramSound::ProgramSound() : m_sound(std::make_unique<SdlSound>()), m_clips(std::make_unique<QtClipSource>())
{
}

ProgramSound::~ProgramSound() = default;
