// The sound device as the clock uses it: the sndPlaySound flags, MessageBeep, gapless sequences, and a
// streaming channel for CD audio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One sound to play: a file (any format the decoder reads), or a whole WAV image in memory.
struct SoundItem
{
    std::string fileName;
    std::shared_ptr<const std::vector<std::uint8_t>> memory; // set for a clip held in memory
    bool noDefault = false;                                  // a file that cannot be played stays silent

    static SoundItem file(std::string name, bool noDefault = false)
    {
        SoundItem item;
        item.fileName = std::move(name);
        item.noDefault = noDefault;
        return item;
    }
    static SoundItem inMemory(std::shared_ptr<const std::vector<std::uint8_t>> wav)
    {
        SoundItem item;
        item.memory = std::move(wav);
        item.noDefault = true;
        return item;
    }
};

class Sound
{
public:
    // The flag values of sndPlaySound.
    enum Flags : unsigned {
        SND_SYNC = 0x0000,
        SND_ASYNC = 0x0001,
        SND_NODEFAULT = 0x0002,
        SND_MEMORY = 0x0004,
        SND_NOSTOP = 0x0010,
    };

    virtual ~Sound() = default;

    // Plays a file (SND_MEMORY is not used here; see playSequence for clips). SND_ASYNC returns at once
    // and cuts off what plays (with a short ramp); SND_NOSTOP skips the play while any sound plays;
    // without SND_NODEFAULT a file that cannot be opened or decoded plays the default sound.
    // SND_SYNC waits until the sound has been played out. Returns whether a sound was started.
    virtual bool sndPlaySound(const std::string &fileName, unsigned flags) = 0;

    // The default beep (MessageBeep(0)), asynchronous.
    virtual void MessageBeep(unsigned type) = 0;

    // Whether any sound of the program is playing now.
    virtual bool isPlaying() const = 0;

    // Plays the items one after another with no gap between them, cutting off what plays.
    // done runs on the caller's thread, from its event loop, once the last sample has been played out
    // (immediately queued when nothing could be played). It is never called from inside this call.
    virtual void playSequence(std::vector<SoundItem> items, std::function<void()> done) = 0;

    // The streaming channel carries CD audio: 44100 Hz, 16-bit, interleaved stereo, mixed under the
    // other sounds, which play over it without cutting it off. It never counts as a sound playing
    // (isPlaying, SND_NOSTOP). streamStart and streamStop are called on the sound's thread,
    // streamWrite and streamPlayed from any thread.

    // Begins a new stream, ending the one before, and returns its number. The device runs until
    // streamStop.
    virtual std::uint64_t streamStart() = 0;
    // Queues frames (sample pairs) of the stream; returns how many were taken: fewer while the queue
    // is full, none for a stream that has ended.
    virtual std::size_t streamWrite(std::uint64_t stream, const std::int16_t *samples,
                                    std::size_t frames) = 0;
    // How many frames of the stream have been played out (its final count once it has been stopped;
    // 0 for a stream before the last one).
    virtual std::uint64_t streamPlayed(std::uint64_t stream) const = 0;
    // Ends the stream: what is queued is dropped, and the device pauses when nothing else plays.
    virtual void streamStop(std::uint64_t stream) = 0;

    // Told (on the caller's thread) when the sound device cannot be opened, with the reason: once,
    // and again only after the device has worked in between. A device that cannot be opened is
    // tried again before every sound.
    virtual void setProblemHandler(std::function<void(const std::string &)> handler) { (void)handler; }
};
