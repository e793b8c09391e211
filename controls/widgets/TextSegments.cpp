// Splits a text into characters, words, sentences or lines with plain loops that always end.
#include "controls/widgets/TextSegments.h"

#include <vector>

namespace {

using TextSegments::Span;

// One character as the user sees it: a code point with the marks that follow it.
int characterEnd(const QString &text, int i)
{
    const int size = static_cast<int>(text.size());
    int end = i + 1;
    if (text.at(i).isHighSurrogate() && end < size && text.at(end).isLowSurrogate())
        ++end;
    while (end < size && text.at(end).isMark())
        ++end;
    return end;
}

bool closes(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

enum class Kind { Word, Space, Other };

Kind kindOf(const QString &text, int i)
{
    const QChar c = text.at(i);
    if (c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate())
        return Kind::Word;
    // An apostrophe inside a word ("o'clock") belongs to it.
    if ((c == u'\'' || c == QChar(0x2019)) && i > 0 && i + 1 < text.size() && text.at(i - 1).isLetter() &&
        text.at(i + 1).isLetter())
        return Kind::Word;
    return c.isSpace() ? Kind::Space : Kind::Other;
}

std::vector<Span> pieces(const QString &text, QAccessible::TextBoundaryType type)
{
    const int size = static_cast<int>(text.size());
    std::vector<Span> out;
    int i = 0;
    while (i < size) {
        int end = i + 1;
        switch (type) {
        case QAccessible::CharBoundary:
            end = characterEnd(text, i);
            break;
        case QAccessible::WordBoundary: {
            const Kind kind = kindOf(text, i);
            if (kind != Kind::Other)
                while (end < size && kindOf(text, end) == kind)
                    ++end;
            break;
        }
        case QAccessible::SentenceBoundary:
            // A sentence runs to its closing marks and the spaces after them.
            while (end < size &&
                   !((closes(text.at(end - 1)) || text.at(end - 1) == u'\n') && !closes(text.at(end))))
                ++end;
            while (end < size && text.at(end).isSpace() && text.at(end - 1) != u'\n')
                ++end;
            break;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            while (end < size && text.at(end - 1) != u'\n')
                ++end;
            break;
        case QAccessible::NoBoundary:
            end = size;
            break;
        }
        out.push_back({i, end});
        i = end;
    }
    return out;
}

// The index of the piece at offset; pieces.size() stands for the empty character at the end.
std::size_t indexAt(const std::vector<Span> &all, int offset, int size, QAccessible::TextBoundaryType type)
{
    if (offset == size)
        return type == QAccessible::CharBoundary ? all.size() : all.size() - 1;
    std::size_t i = 0;
    while (i + 1 < all.size() && all[i].end <= offset)
        ++i;
    return i;
}

bool valid(const QString &text, int &offset)
{
    if (offset == -1)
        offset = static_cast<int>(text.size());
    return offset >= 0 && offset <= text.size();
}

} // namespace

namespace TextSegments {

Span at(const QString &text, int offset, QAccessible::TextBoundaryType type)
{
    if (!valid(text, offset))
        return {};
    if (text.isEmpty())
        return {0, 0};
    const std::vector<Span> all = pieces(text, type);
    const std::size_t i = indexAt(all, offset, static_cast<int>(text.size()), type);
    return i < all.size() ? all[i] : Span{offset, offset};
}

Span before(const QString &text, int offset, QAccessible::TextBoundaryType type)
{
    if (!valid(text, offset))
        return {};
    if (text.isEmpty())
        return {0, 0};
    const std::vector<Span> all = pieces(text, type);
    const std::size_t i = indexAt(all, offset, static_cast<int>(text.size()), type);
    return i > 0 ? all[i - 1] : Span{0, 0};
}

Span after(const QString &text, int offset, QAccessible::TextBoundaryType type)
{
    if (!valid(text, offset))
        return {};
    const int size = static_cast<int>(text.size());
    if (text.isEmpty())
        return {0, 0};
    const std::vector<Span> all = pieces(text, type);
    const std::size_t i = indexAt(all, offset, size, type);
    return i + 1 < all.size() ? all[i + 1] : Span{size, size};
}

} // namespace TextSegments
