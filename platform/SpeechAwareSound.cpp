// Everything goes to the sound device; only the test of whether something plays also asks the speech
// service, since the spoken time is an announcement like the clips.
#include "platform/SpeechAwareSound.h"

#include "platform/SpeechService.h"

SpeechAwareSound::SpeechAwareSound(Sound &sound, const SpeechService &speech)
    : m_sound(sound), m_speech(speech)
{}

bool SpeechAwareSound::sndPlaySound(const std::string &fileName, unsigned flags)
{
    if ((flags & SND_NOSTOP) && m_speech.isSpeaking())
        return false;
    return m_sound.sndPlaySound(fileName, flags);
}

void SpeechAwareSound::MessageBeep(unsigned type)
{
    m_sound.MessageBeep(type);
}

bool SpeechAwareSound::isPlaying() const
{
    return m_sound.isPlaying() || m_speech.isSpeaking();
}

void SpeechAwareSound::playSequence(std::vector<SoundItem> items, std::function<void()> done)
{
    m_sound.playSequence(std::move(items), std::move(done));
}

std::uint64_t SpeechAwareSound::streamStart()
{
    return m_sound.streamStart();
}

std::size_t SpeechAwareSound::streamWrite(std::uint64_t stream, const std::int16_t *samples,
                                          std::size_t frames)
{
    return m_sound.streamWrite(stream, samples, frames);
}

std::uint64_t SpeechAwareSound::streamPlayed(std::uint64_t stream) const
{
    return m_sound.streamPlayed(stream);
}

void SpeechAwareSound::streamStop(std::uint64_t stream)
{
    m_sound.streamStop(stream);
}

void SpeechAwareSound::setProblemHandler(std::function<void(const std::string &)> handler)
{
    m_sound.setProblemHandler(std::move(handler));
}
