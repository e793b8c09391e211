// The real CD device: a drive or a disc image through libcdio, read on a thread of its own and streamed
// into the sound device's streaming channel.
#pragma once

#include "cdplayer/CdDeck.h"

#include <memory>
#include <string>

class Sound;

class CdioDevice : public CdDeck
{
public:
    // Make it on the GUI thread once the QCoreApplication exists, after the Sound it plays through,
    // and destroy it before both: what the reader finds comes back through that thread's event loop.
    // Destroying it waits for a drive command that is under way.
    explicit CdioDevice(Sound &sound);
    ~CdioDevice() override;
    CdioDevice(const CdioDevice &) = delete;
    CdioDevice &operator=(const CdioDevice &) = delete;

    void open(const std::string &device) override;

protected:
    void startOutput(std::int64_t from, std::int64_t to) override;
    void stopOutput() override;
    std::int64_t outputPlayed() override;
    void doorOpened() override;
    void doorClosed() override;
    void sourceClosed() override;
    void poll() override;
    void noticesQueued() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
