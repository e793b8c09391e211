// The count-down's three two-digit fields (hours, minutes, seconds) and their rules: wrap, carry,
// borrow and pad, so that they step like a clock.
#pragma once

#include "timers/ReportOnce.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

enum class TimeField { Hour, Minute, Second };

class TimeFields
{
public:
    // A message for the error box, or none: a text that is not a whole number is reported once, and
    // again only after the field has held a number in between.
    using Error = std::optional<std::string>;

    const std::string &text(TimeField field) const { return m_text[index(field)]; }
    // The field that has the window's focus, if one of the three has: a field that has it is not
    // padded while the user types in it.
    std::optional<TimeField> focused() const { return m_focused; }
    // The field SpinTime steps: the one entered last.
    std::optional<TimeField> lastEntered() const { return m_lastEntered; }

    // The user changed the text (typing, pasting, deleting): the field's change rule. Hours above 23
    // become "00" and below 0 "23"; minutes and seconds above 59 become "00" and carry one into the
    // next field, below 0 "59" and borrow one from it; a field without the focus is padded to two digits.
    Error edited(TimeField field, const std::string &text);
    // The field got the focus (the window selects its text).
    void enter(TimeField field);
    // The field lost the focus to another control of the window: hours wrap, every field is padded.
    Error exit(TimeField field);
    // The arrow keys in a field: one up or down through the change rule, then padded.
    Error up(TimeField field) { return step(field, +1); }
    Error down(TimeField field) { return step(field, -1); }
    // SpinTime's arrows: the same for the field entered last; nothing before a field was entered.
    Error spinUp() { return m_lastEntered ? step(*m_lastEntered, +1) : Error(); }
    Error spinDown() { return m_lastEntered ? step(*m_lastEntered, -1) : Error(); }

    // The duration the fields say, in milliseconds; none while a field is not a whole number.
    std::optional<std::int64_t> duration(Error &error);

private:
    struct NotANumber
    {
        TimeField field;
    };

    static std::size_t index(TimeField field) { return static_cast<std::size_t>(field); }
    // Reads a field; throws NotANumber.
    long long value(TimeField field);
    // A text set by a rule runs the field's change rule, as the user's typing does.
    void setText(TimeField field, const std::string &text);
    void change(TimeField field);
    void pad(TimeField field);
    Error step(TimeField field, int delta);
    // Runs one rule, turning a field that is not a number into its error (once).
    template <typename Rule> Error guarded(Rule rule);

    std::array<std::string, 3> m_text{"00", "00", "00"};
    std::array<ReportOnce, 3> m_errors;
    std::optional<TimeField> m_focused;
    std::optional<TimeField> m_lastEntered;
};
