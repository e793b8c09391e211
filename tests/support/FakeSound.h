// A sound device for tests: records what was asked, finishes sequences and plays the stream when the
// test says so.
#pragma once

#include "platform/Sound.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class FakeSound : public Sound
{
public:
    struct Call
    {
        std::string fileName;
        unsigned flags = 0;
    };

    bool sndPlaySound(const std::string &fileName, unsigned flags) override
    {
        calls.push_back({fileName, flags});
        if ((flags & SND_NOSTOP) && playing)
            return false;
        if (flags & SND_ASYNC)
            playing = playsOn;
        return true;
    }
    void MessageBeep(unsigned) override { ++beeps; }
    bool isPlaying() const override { return playing || !pendingDone.empty(); }
    void playSequence(std::vector<SoundItem> items, std::function<void()> done) override
    {
        sequences.push_back(std::move(items));
        pendingDone.push_back(std::move(done));
    }

    std::uint64_t streamStart() override
    {
        std::lock_guard lock(streamMutex);
        streamSamples.clear();
        streamPlayedFrames = 0;
        streamOpen = true;
        return ++streamId;
    }
    std::size_t streamWrite(std::uint64_t stream, const std::int16_t *samples, std::size_t frames) override
    {
        std::lock_guard lock(streamMutex);
        if (stream != streamId || !streamOpen)
            return 0;
        const std::size_t queued = streamSamples.size() / 2 - streamPlayedFrames;
        const std::size_t n = std::min(frames, streamCapacity - std::min(streamCapacity, queued));
        streamSamples.insert(streamSamples.end(), samples, samples + 2 * n);
        return n;
    }
    std::uint64_t streamPlayed(std::uint64_t stream) const override
    {
        std::lock_guard lock(streamMutex);
        return stream == streamId ? streamPlayedFrames : 0;
    }
    void streamStop(std::uint64_t stream) override
    {
        std::lock_guard lock(streamMutex);
        if (stream == streamId)
            streamOpen = false;
    }

    // Plays out what the stream has queued, up to frames more.
    void playStream(std::size_t frames = SIZE_MAX)
    {
        std::lock_guard lock(streamMutex);
        if (streamOpen)
            streamPlayedFrames += std::min(frames, streamSamples.size() / 2 - streamPlayedFrames);
    }
    // The samples written to the current (or last) stream so far.
    std::vector<std::int16_t> streamed() const
    {
        std::lock_guard lock(streamMutex);
        return streamSamples;
    }
    bool streaming() const
    {
        std::lock_guard lock(streamMutex);
        return streamOpen;
    }

    // Plays out the sequences started so far, as the event loop would.
    void finishSequences()
    {
        auto done = std::move(pendingDone);
        pendingDone.clear();
        for (auto &d : done) {
            if (d)
                d();
        }
    }

    std::vector<Call> calls;
    std::vector<std::vector<SoundItem>> sequences;
    std::vector<std::function<void()>> pendingDone;
    int beeps = 0;
    bool playing = false; // whether a started asynchronous sound is still playing
    bool playsOn = false; // whether asynchronous sounds keep playing after they start

    // The stream; written from another thread by the CD reader.
    mutable std::mutex streamMutex;
    std::uint64_t streamId = 0;
    bool streamOpen = false;
    std::vector<std::int16_t> streamSamples;
    std::size_t streamPlayedFrames = 0;
    std::size_t streamCapacity = 2 * 44100; // frames the queue holds
};
