// Where characters, words, sentences and lines of a short text begin and end, for a screen reader
// moving through a text field; worked out without the toolkit's boundary finder, whose use in the
// toolkit's accessible text never returned for an offset at the end of the text.
#pragma once

#include <QAccessible>
#include <QString>

namespace TextSegments {

struct Span
{
    int start = -1;
    int end = -1;
    bool operator==(const Span &) const = default;
};

// The piece of text of the given kind at, before or after offset (-1 meaning the end of the text).
// Words and the gaps between them are pieces of their own; at the end of the text the last piece
// (for characters, an empty span there). An offset outside the text gives {-1, -1}; a piece that
// does not exist (before the first, after the last) gives an empty span at the text's edge.
Span at(const QString &text, int offset, QAccessible::TextBoundaryType type);
Span before(const QString &text, int offset, QAccessible::TextBoundaryType type);
Span after(const QString &text, int offset, QAccessible::TextBoundaryType type);

} // namespace TextSegments
