// A CD drive in memory with a clock the test moves on: for the tests of the CD player.
#pragma once

#include "cdplayer/CdDeck.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Plays silently: time passes only in advance(). Notices wait for advance() or deliverNotices(), as
// they would wait for the event loop.
class SimulatedCdDevice : public CdDeck
{
public:
    // A disc of audio tracks with these lengths in frames (75 a second).
    static CdToc disc(const std::vector<std::int64_t> &trackFrames, CdText text = {});

    void open(const std::string &device) override;

    // A disc put into the drive (the door closed); an open device reads it at the next mode().
    void insertDisc(CdToc disc);
    // The disc taken out: not ready.
    void removeDisc();
    // The device cannot be opened, for this reason, until failOpening(std::nullopt).
    void failOpening(std::optional<std::string> reason);

    // Moves the clock on; a disc that plays moves on with it, and notices are delivered.
    void advance(std::chrono::milliseconds by);
    using CdDeck::deliverNotices;

    // The names open() was given, in order.
    const std::vector<std::string> &openedNames() const { return m_openedNames; }
    // Whether sound is being sent out now.
    bool sending() const { return m_sending; }
    // Every stretch the disc was started on (by play, resume, or Next and Prev while playing), in order.
    struct Play
    {
        CdTime::Tmsf from = 0;
        CdTime::Tmsf to = 0;
        bool operator==(const Play &) const = default;
    };
    const std::vector<Play> &plays() const { return m_plays; }

protected:
    void startOutput(std::int64_t from, std::int64_t to) override;
    void stopOutput() override;
    std::int64_t outputPlayed() override;
    void doorOpened() override {}
    void doorClosed() override {}
    void sourceClosed() override {}
    void poll() override;
    void noticesQueued() override {}

private:
    std::optional<CdToc> m_disc;
    std::optional<std::string> m_failure;
    std::vector<std::string> m_openedNames;
    std::vector<Play> m_plays;
    std::string m_name;
    std::int64_t m_nowMs = 0;
    std::int64_t m_outputStartMs = 0;
    bool m_sending = false;
};
