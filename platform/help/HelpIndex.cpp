// The search reads the topics' plain words: markup dropped, entities decoded, compared folded (letter
// case and accents aside), so "cdrom" finds CDROM and "reveil" finds "réveil".
#include "platform/help/HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

// Lower case without accents: the letters a reader would type for it.
QString folded(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Form D splits "é" into "e" and a combining accent, and the accent is then dropped: "Réveil"
    // becomes "reveil". Query and topics must both pass through here to match.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toCaseFolded();
    }
    return out;
}

// Numeric references are decoded in one pass, copying the text between matches, and the named ones
// are replaced afterwards.
QString decodeEntities(QString text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QString out;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        bool ok = false;
        // The "x" picks the base: "&#xe9;" and "&#233;" both give 233. Hex digits without the "x",
        // as in "&#12ab;", fail to convert and the reference stays as written.
        const char32_t code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        out += ok ? QString::fromUcs4(&code, 1) : m.captured(0);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    out.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded a
    // second time into "<".
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

// Gives 26 for "topic26.html" and -1 for a name of another form, which sorts such pages ahead of
// the numbered topics.
int pageNumber(const QString &page)
{
    static const QRegularExpression number(QStringLiteral("^topic(\\d+)\\.html$"));
    const auto m = number.match(page);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// About a line of the words around a place, cut at blanks, with "…" where words were left out.
QString excerptAround(const QString &text, qsizetype at)
{
    // For a place at 100 in a text of 500 the span starts as 60 to 180, then both ends move
    // outward to the nearest blank so that no word is cut.
    qsizetype from = std::max<qsizetype>(0, at - 40);
    qsizetype to = std::min<qsizetype>(text.size(), at + 80);
    while (from > 0 && !text.at(from - 1).isSpace())
        --from;
    while (to < text.size() && !text.at(to).isSpace())
        ++to;
    QString excerpt = text.mid(from, to - from).simplified();
    if (from > 0)
        excerpt.prepend(QStringLiteral("… "));
    if (to < text.size())
        excerpt.append(QStringLiteral(" …"));
    return excerpt;
}

} // namespace

// A page without a title element gives an empty string. The match stops at the first closing tag
// and may run over several lines.
QString HelpIndex::titleOf(const QString &html)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto m = title.match(html);
    return m.hasMatch() ? decodeEntities(m.captured(1)).simplified() : QString();
}

QString HelpIndex::textOf(const QString &html)
{
    static const QRegularExpression head(QStringLiteral("<head>.*?</head>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    // The head goes first, while its tags still mark it; otherwise the title's words would stay in
    // the text and be counted there as well.
    text.remove(head);
    // A blank in place of each tag keeps the words of neighbouring cells or paragraphs apart.
    text.replace(tag, QStringLiteral(" "));
    // Entities are decoded only after the tags are gone, so an escaped "&lt;b&gt;" survives as
    // words of the topic.
    return decodeEntities(text).simplified();
}

HelpIndex HelpIndex::fromFolder(const QString &folder)
{
    QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
    // The contents first, then the topics by their numbers.
    std::sort(pages.begin(), pages.end(), [](const QString &a, const QString &b) {
        // Comparing numbers puts topic2 before topic10; names decide only between equal numbers.
        const int na = pageNumber(a), nb = pageNumber(b);
        return na != nb ? na < nb : a < b;
    });
    HelpIndex index;
    QStringList seen;
    for (const QString &page : pages) {
        QFile file(folder + QLatin1Char('/') + page);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        // Only pages with identical markup count as the same, and the sort above decides which
        // name is kept. A file that can't be opened is passed over.
        if (seen.contains(html))
            continue;
        seen.append(html);
        index.add(page, html);
    }
    return index;
}

void HelpIndex::add(const QString &page, const QString &html)
{
    m_topics.append({page, titleOf(html), textOf(html)});
}

QList<HelpIndex::Hit> HelpIndex::find(const QString &query) const
{
    const QStringList words =
        folded(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Without this return a blank query would match every topic, since no word could rule one out.
    if (words.isEmpty())
        return {};
    struct Scored
    {
        Hit hit;
        int inTitle;
        int count;
    };
    QList<Scored> found;
    for (const Topic &topic : m_topics) {
        const QString title = folded(topic.title);
        const QString text = folded(topic.text);
        int inTitle = 0, count = 0;
        qsizetype first = -1;
        bool all = true;
        for (const QString &word : words) {
            // Words are counted as substrings, so "alarm" is also found in "alarms". One word
            // missing from both title and text drops the topic.
            const int t = title.count(word);
            const int n = text.count(word);
            if (t + n == 0) {
                all = false;
                break;
            }
            // Adds one per query word present in the title, however often it occurs there; count
            // takes the occurrences in the text only.
            inTitle += t > 0;
            count += n;
            const qsizetype at = text.indexOf(word);
            // Keeps the earliest place of any query word in the text. It stays -1 when the words
            // are in the title alone, and the hit then has no excerpt.
            if (at >= 0 && (first < 0 || at < first))
                first = at;
        }
        if (!all)
            continue;
        // The folded text keeps the places of the letters for the texts the topics are written in.
        QString excerpt;
        // The place was found in the folded text but is used in the original, which holds only
        // while both have the same length. If folding shortened the text, the excerpt is left
        // empty.
        if (first >= 0 && text.size() == topic.text.size())
            excerpt = excerptAround(topic.text, first);
        found.append({{topic.page, topic.title, excerpt}, inTitle, count});
    }
    // Two words in the title with 3 occurrences rank above one with 9. Being stable, the sort
    // leaves equal topics in the order they were added.
    std::stable_sort(found.begin(), found.end(), [](const Scored &a, const Scored &b) {
        return a.inTitle != b.inTitle ? a.inTitle > b.inTitle : a.count > b.count;
    });
    QList<Hit> hits;
    for (const Scored &s : found)
        hits.append(s.hit);
    return hits;
}
