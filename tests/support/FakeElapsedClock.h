// An elapsed-time clock the tests move by hand.
#pragma once

#include "platform/ElapsedClock.h"

class FakeElapsedClock : public ElapsedClock
{
public:
    explicit FakeElapsedClock(std::int64_t msec = 0) : m_msec(msec) {}
    std::int64_t elapsedMsec() const override { return m_msec; }
    void set(std::int64_t msec) { m_msec = msec; }
    void advanceMsec(std::int64_t msec) { m_msec += msec; }

private:
    std::int64_t m_msec;
};
