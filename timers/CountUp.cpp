// The count-up timer's rules, apart from its window.
#include "timers/CountUp.h"

#include "common/EConvertError.h"
#include "timers/MoneyAmount.h"
#include "timers/RateList.h"
#include "timers/TimerText.h"

CountUp::Shown CountUp::Timer1Timer(std::int64_t now, Money money, const std::string &rate)
{
    // Set before the rate is looked at, so the time moves on even when the rate cannot be read;
    // moneyOn and moneyOff work from this value between ticks.
    FiguredTime = Run.elapsed(now);
    Shown shown;
    if (money == Money::On) {
        const std::optional<double> value = readFloat(rate);
        if (!value) {
            if (m_rateError.failed(rate))
                shown.error = EConvertError::notFloat(rate).what();
            return shown;
        }
        // Forgets the last bad text, so the same text typed again after a good rate is reported
        // again.
        m_rateError.succeeded();
        if (*value != 0) {
            shown.display = moneyText(moneyAmount(*value, FiguredTime));
            return shown;
        }
    }
    shown.display = durationText(FiguredTime);
    return shown;
}

CountUp::MoneyOn CountUp::moneyOn(const std::string &rate, const std::string &rateFile)
{
    MoneyOn result;
    // Only an empty text, one space or three spaces become "0"; two spaces go to readFloat as they
    // are.
    result.rate = rate.empty() || rate == " " || rate == "   " ? "0" : rate;
    const std::optional<double> value = readFloat(result.rate);
    if (!value) {
        result.errors.push_back(EConvertError::notFloat(result.rate).what());
        return result;
    }
    // A rate of 0 is not put in the file, yet it still displays $0.00 until the next tick shows
    // the time.
    if (*value != 0) {
        RateList::Added added = RateList::add(rateFile, result.rate);
        result.rates = std::move(added.rates);
        result.errors = std::move(added.errors);
    }
    result.display = moneyText(moneyAmount(*value, FiguredTime));
    return result;
}

std::string CountUp::moneyOff() const
{
    return durationText(FiguredTime);
}
