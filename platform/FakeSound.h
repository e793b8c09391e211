// A sound device for tests: records what was asked and finishes sequences when the test says so.
#pragma once

#include "platform/Sound.h"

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
};
