// A speech service for tests: records what it was asked to say, fails when told to, and ends the
// speech and answers the list of voices when the test says so.
#pragma once

#include "platform/SpeechService.h"

#include <string>
#include <utility>
#include <vector>

class FakeSpeechService : public SpeechService
{
public:
    struct Said
    {
        std::string text, language, voice;
    };

    std::string speak(const std::string &text, const std::string &language, const std::string &voice,
                      Done done) override
    {
        if (!failure.empty())
            return failure;
        if (!laterFailure.empty()) {
            pendingDone.push_back(
                [done = std::move(done), why = laterFailure](const std::string &) { done(why); });
            return {};
        }
        said.push_back({text, language, voice});
        pendingDone.push_back(std::move(done));
        return {};
    }
    bool isSpeaking() const override { return !pendingDone.empty(); }
    // The list is kept until the test answers it with answerVoices(), as a service answers later.
    void listVoices(VoicesDone done) override
    {
        ++voiceLists;
        pendingVoices.push_back(std::move(done));
    }

    // The answer of every list asked for so far: allVoices, or none and failure when that is set.
    void answerVoices()
    {
        auto pending = std::move(pendingVoices);
        pendingVoices.clear();
        for (auto &done : pending)
            done(failure.empty() ? allVoices : std::vector<Voice>{}, failure);
    }

    // The end-of-speech notice of everything said so far (or its later failure).
    void finishSpeaking()
    {
        auto done = std::move(pendingDone);
        pendingDone.clear();
        for (auto &d : done) {
            if (d)
                d({});
        }
    }

    std::vector<Said> said;
    std::vector<Done> pendingDone;
    std::string failure;      // when set, the service cannot be reached and says so at once
    std::string laterFailure; // when set, the service takes the text and then says this instead
    std::vector<Voice> allVoices;
    std::vector<VoicesDone> pendingVoices;
    int voiceLists = 0; // how often the voices were asked for
};
