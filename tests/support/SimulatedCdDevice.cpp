// The simulated drive: a disc in memory, the clock moved by the test.
#include "tests/support/SimulatedCdDevice.h"

CdToc SimulatedCdDevice::disc(const std::vector<std::int64_t> &trackFrames, CdText text)
{
    CdToc toc;
    std::int32_t sector = 0;
    for (std::int64_t frames : trackFrames) {
        toc.tracks.push_back({sector, frames});
        sector += static_cast<std::int32_t>(frames);
    }
    toc.text = std::move(text);
    return toc;
}

void SimulatedCdDevice::open(const std::string &device)
{
    m_openedNames.push_back(device);
    if (isOpened() && device == m_name) {
        forgetFailure();
        poll();
        return;
    }
    close();
    m_name = device;
    setOpened();
    poll();
}

void SimulatedCdDevice::insertDisc(CdToc disc)
{
    m_disc = std::move(disc);
}

void SimulatedCdDevice::removeDisc()
{
    m_disc.reset();
    if (hasDisc())
        discGone(Mode::NotReady);
}

void SimulatedCdDevice::failOpening(std::optional<std::string> reason)
{
    m_failure = std::move(reason);
}

void SimulatedCdDevice::advance(std::chrono::milliseconds by)
{
    m_nowMs += by.count();
    refresh();
    deliverNotices();
}

void SimulatedCdDevice::startOutput(std::int64_t from, std::int64_t to)
{
    m_plays.push_back({toc().tmsfAt(from), toc().tmsfAt(to)});
    m_outputStartMs = m_nowMs;
    m_sending = true;
}

void SimulatedCdDevice::stopOutput()
{
    m_sending = false;
}

std::int64_t SimulatedCdDevice::outputPlayed()
{
    return (m_nowMs - m_outputStartMs) * CdTime::kFramesPerSecond / 1000;
}

void SimulatedCdDevice::poll()
{
    if (!isOpened() || hasDisc() || doorIsOpen())
        return;
    if (m_failure)
        reportFailure(*m_failure);
    else if (m_disc)
        discArrived(*m_disc);
}
