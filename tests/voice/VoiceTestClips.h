// Voice clips for the announcer's tests: each clip's bytes are its own name, so a test can read back
// what was queued.
#pragma once

#include "platform/Sound.h"
#include "voice/ClipSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Clips whose bytes are their own upper-case names, so a test can read back what was queued.
class FakeClips : public ClipSource
{
public:
    FakeClips()
    {
        for (int n = 0; n <= 20; ++n)
            add("WAVEFILE_" + std::to_string(n));
        for (const char *name : {"WAVEFILE_30", "WAVEFILE_40", "WAVEFILE_50", "WAVEFILE_OCLOCK"})
            add(name);
    }
    void add(const std::string &name)
    {
        clips[name] = std::make_shared<std::vector<std::uint8_t>>(name.begin(), name.end());
    }

    std::shared_ptr<const std::vector<std::uint8_t>> clip(std::string_view name) override
    {
        asked.emplace_back(name);
        std::string key(name);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        auto it = clips.find(key);
        return it == clips.end() ? nullptr : it->second;
    }

    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> clips;
    std::vector<std::string> asked;
};

// What a sequence plays, as names: clips by their name, files as "file:<name>".
inline std::vector<std::string> names(const std::vector<SoundItem> &items)
{
    std::vector<std::string> out;
    for (const SoundItem &item : items) {
        if (item.memory) {
            EXPECT_TRUE(item.noDefault);
            out.emplace_back(item.memory->begin(), item.memory->end());
        } else {
            EXPECT_FALSE(item.noDefault);
            out.push_back("file:" + item.fileName);
        }
    }
    return out;
}

using Names = std::vector<std::string>;
