// The real sound device: one SDL2 audio device, 44100 Hz 16-bit stereo, paused while nothing plays
// (a stream included), and let go once it has been silent a while.
#pragma once

#include "platform/Sound.h"

#include <chrono>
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
    //
    // Once nothing has played for releaseAfter, the device is closed and the sound libraries are let
    // go, and the next sound opens them again. A paused device still holds a playing stream on the
    // sound server, which keeps the sound card from going to sleep and shows the clock as playing all
    // day, and the libraries hold some 2 to 4 MiB. SDL's disk driver is kept open: opening it again
    // would start its file afresh and lose what it has written.
    static constexpr std::chrono::milliseconds kReleaseAfter{5000};
    explicit SdlSound(std::chrono::milliseconds releaseAfter = kReleaseAfter);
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
    // Whether the device is open now.
    bool deviceOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
