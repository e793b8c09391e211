// The real sound device: one SDL2 audio device, 44100 Hz 16-bit stereo, paused while nothing plays
// (a stream included).
#pragma once

#include "platform/Sound.h"

#include <memory>

class SdlSound : public Sound
{
public:
    // The device is opened when first needed (the first sound or stream, or hasDevice()). Make it on
    // the GUI thread once the QCoreApplication exists, and destroy it before that: the end of a
    // sequence is reported through that thread's event loop. Without a sound device the clock runs on
    // silent, and says so once, at the first sound. A sequence that is cut off
    // by a later sound still gets its done, once its ramp has played. Without a device a stream is
    // taken at the pace a device would play it, so a disc moves on in silence.
    SdlSound();
    ~SdlSound() override;
    SdlSound(const SdlSound &) = delete;
    SdlSound &operator=(const SdlSound &) = delete;

    bool sndPlaySound(const std::string &fileName, unsigned flags) override;
    void MessageBeep(unsigned type) override;
    bool isPlaying() const override;
    void playSequence(std::vector<SoundItem> items, std::function<void()> done) override;
    std::uint64_t streamStart() override;
    std::size_t streamWrite(std::uint64_t stream, const std::int16_t *samples, std::size_t frames) override;
    std::uint64_t streamPlayed(std::uint64_t stream) const override;
    void streamStop(std::uint64_t stream) override;

    void setProblemHandler(std::function<void(const std::string &)> handler) override;

    // Whether a sound device could be opened (it is tried now when it is not open).
    bool hasDevice() const;
    // Whether the device is paused now (true without a device).
    bool devicePaused() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
