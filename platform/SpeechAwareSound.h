// The sound device as the rest of the clock sees it while the speech service may be talking: a sound
// asked for with SND_NOSTOP waits for neither, and "a sound is playing" includes the speech.
#pragma once

#include "platform/Sound.h"

class SpeechService;

class SpeechAwareSound : public Sound
{
public:
    SpeechAwareSound(Sound &sound, const SpeechService &speech);

    bool sndPlaySound(const std::string &fileName, unsigned flags) override;
    void MessageBeep(unsigned type) override;
    bool isPlaying() const override;
    void playSequence(std::vector<SoundItem> items, std::function<void()> done) override;
    std::uint64_t streamStart() override;
    std::size_t streamWrite(std::uint64_t stream, const std::int16_t *samples, std::size_t frames) override;
    std::uint64_t streamPlayed(std::uint64_t stream) const override;
    void streamStop(std::uint64_t stream) override;
    void setProblemHandler(std::function<void(const std::string &)> handler) override;

private:
    Sound &m_sound;
    const SpeechService &m_speech;
};
