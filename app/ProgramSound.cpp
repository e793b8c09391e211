// Until the audio backend is in place the clock stays silent but keeps its order of work.
#include "app/ProgramSound.h"

#include <QTimer>

namespace {

class SilentSound : public Sound
{
public:
    bool sndPlaySound(const std::string &, unsigned) override { return false; }
    void MessageBeep(unsigned) override {}
    bool isPlaying() const override { return false; }
    void playSequence(std::vector<SoundItem>, std::function<void()> done) override
    {
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done)
                done();
        });
    }
};

class NoClips : public ClipSource
{
public:
    std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view) override { return nullptr; }
};

} // namespace

ProgramSound::ProgramSound() : m_sound(std::make_unique<SilentSound>()), m_clips(std::make_unique<NoClips>())
{}

ProgramSound::~ProgramSound() = default;
