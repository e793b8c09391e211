// The desktop's speech service as the clock uses it: say a text in a language and tell when it ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

class SpeechService
{
public:
    struct Voice
    {
        std::string name;     // what the service calls it, and what is stored
        std::string language; // the service's code, "de" or "en-US"
        std::string variant;  // the service's word for its kind ("male1"), may be empty
    };

    virtual ~SpeechService() = default;

    // Starts saying text in language (a code such as "de" or "pt_BR") with voice (empty: the service's
    // own for the language). Returns why, when it is known at once that the service cannot take it;
    // done is then never called. Otherwise returns "", and done runs once on the caller's thread, from
    // its event loop: with "" when the service tells of the end of the speech (or that it was cut off,
    // or when it stays silent too long), or with why the service did not take the text after all.
    using Done = std::function<void(const std::string &failure)>;
    virtual std::string speak(const std::string &text, const std::string &language, const std::string &voice,
                              Done done) = 0;

    // Whether the service is saying a text of the clock's now.
    virtual bool isSpeaking() const = 0;

    // Asks the service for every voice it has. done runs once on the caller's thread, from its event loop
    // and never before listVoices returns: with the voices and "", or with no voices and why the service
    // could not be asked (also when it gives no answer within a few seconds). A service destroyed first
    // drops the answer.
    using VoicesDone = std::function<void(std::vector<Voice> voices, const std::string &why)>;
    virtual void listVoices(VoicesDone done) = 0;
};
