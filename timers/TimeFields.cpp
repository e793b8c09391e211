// The field rules run as a chain: a rule that sets a text runs that field's change rule, which may
// carry into the next field and run its rule in turn.
#include "timers/TimeFields.h"

#include "common/EConvertError.h"
#include "timers/TimerText.h"

namespace {

// The field a carry or a borrow goes to.
TimeField next(TimeField field)
{
    return field == TimeField::Second ? TimeField::Minute : TimeField::Hour;
}

} // namespace

long long TimeFields::value(TimeField field)
{
    const std::optional<long long> v = readInteger(text(field));
    if (!v)
        throw NotANumber{field};
    m_errors[index(field)].succeeded();
    return *v;
}

template <typename Rule> TimeFields::Error TimeFields::guarded(Rule rule)
{
    try {
        rule();
    } catch (const NotANumber &e) {
        const std::string &bad = text(e.field);
        if (m_errors[index(e.field)].failed(bad))
            return EConvertError::notInteger(bad).what();
    }
    return std::nullopt;
}

void TimeFields::setText(TimeField field, const std::string &text)
{
    if (m_text[index(field)] == text)
        return;
    m_text[index(field)] = text;
    change(field);
}

void TimeFields::pad(TimeField field)
{
    const std::string &t = text(field);
    if (t.size() < 2)
        setText(field, "0" + t);
}

void TimeFields::change(TimeField field)
{
    const long long v = value(field);
    if (field == TimeField::Hour) {
        if (v > 23)
            setText(field, "00");
        else if (v < 0)
            setText(field, "23");
    } else if (v > 59 || v < 0) {
        setText(field, v > 59 ? "00" : "59");
        const TimeField to = next(field);
        setText(to, std::to_string(value(to) + (v > 59 ? 1 : -1)));
    }
    if (m_focused != field)
        pad(field);
}

TimeFields::Error TimeFields::edited(TimeField field, const std::string &text)
{
    return guarded([&] { setText(field, text); });
}

void TimeFields::enter(TimeField field)
{
    m_focused = field;
    m_lastEntered = field;
}

TimeFields::Error TimeFields::exit(TimeField field)
{
    if (m_focused == field)
        m_focused.reset();
    return guarded([&] {
        // Hours are read first; minutes and seconds are only padded, but a text that is not a number
        // stays as the user typed it rather than getting a "0" in front.
        if (field == TimeField::Hour || !text(field).empty())
            change(field);
        pad(field);
    });
}

TimeFields::Error TimeFields::step(TimeField field, int delta)
{
    return guarded([&] {
        setText(field, std::to_string(value(field) + delta));
        pad(field);
    });
}

std::optional<std::int64_t> TimeFields::duration(Error &error)
{
    std::optional<std::int64_t> msec;
    error = guarded([&] {
        const long long h = value(TimeField::Hour);
        const long long m = value(TimeField::Minute);
        const long long s = value(TimeField::Second);
        msec = ((h * 60 + m) * 60 + s) * 1000;
    });
    return msec;
}
