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
    // own for the language). Returns "" once the service has taken the text, and then done runs on the
    // caller's thread, from its event loop, when the service tells of the end of the speech (or that
    // it was cut off, or when it goes silent without a word). Otherwise returns why the service could
    // not take it, and done is never called.
    virtual std::string speak(const std::string &text, const std::string &language, const std::string &voice,
                              std::function<void()> done) = 0;

    // Whether the service is saying a text of the clock's now.
    virtual bool isSpeaking() const = 0;

    // The service's voices for the language (all of them for an empty one), or why it could not be
    // asked in why.
    virtual std::vector<Voice> voices(const std::string &language, std::string &why) = 0;
};
