// The desktop's speech service through libspeechd: one connection, opened at the first text and kept
// while it works, opened afresh after it failed. Every call into the library is made on a thread of its
// own, since each waits for the service's answer and a service that hangs must not hang the clock.
#pragma once

#include "platform/SpeechService.h"

#include <chrono>
#include <memory>

class SpeechdService : public SpeechService
{
public:
    // Make it on the GUI thread once the QCoreApplication exists: the end of a speech is reported
    // through that thread's event loop. A service that has not taken the text within answerLimit has
    // failed that announcement. A speech whose end is not told within silenceLimit (a service that went
    // away while speaking) counts as ended then, and the connection is opened afresh.
    static constexpr std::chrono::milliseconds kAnswerLimit{3000};
    static constexpr std::chrono::milliseconds kSilenceLimit{15000};
    // The list of voices takes longer: espeak-ng lists each voice with each of its variants, some
    // thirteen thousand, in a second or two. A list not given within voicesLimit (at least answerLimit)
    // is answered as "it does not answer".
    static constexpr std::chrono::milliseconds kVoicesLimit{8000};
    explicit SpeechdService(std::chrono::milliseconds answerLimit = kAnswerLimit,
                            std::chrono::milliseconds silenceLimit = kSilenceLimit,
                            std::chrono::milliseconds voicesLimit = kVoicesLimit);
    ~SpeechdService() override;
    SpeechdService(const SpeechdService &) = delete;
    SpeechdService &operator=(const SpeechdService &) = delete;

    std::string speak(const std::string &text, const std::string &language, const std::string &voice,
                      Done done) override;
    bool isSpeaking() const override;
    void listVoices(VoicesDone done) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
