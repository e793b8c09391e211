// A clock the tests set by hand.
#pragma once

#include "platform/Clock.h"

class FakeClock : public Clock
{
public:
    explicit FakeClock(TDateTime now = 0.0) : m_now(now) {}
    TDateTime Now() const override
    {
        ++m_reads;
        return m_now;
    }
    void set(TDateTime now) { m_now = now; }
    void advanceMsec(double msec) { m_now += msec / 86'400'000.0; }
    int reads() const { return m_reads; }

private:
    TDateTime m_now;
    mutable int m_reads = 0;
};
