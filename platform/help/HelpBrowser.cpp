// Search results are a page of their own, made when it is opened, so Back and Forward and the links
// work on them as on every topic.
#include "platform/help/HelpBrowser.h"

#include "platform/qt/AccessibleRole.h"

#include <QUrlQuery>

namespace {

const QString kFolder = QStringLiteral(":/help");
const QString kSearchPage = QStringLiteral("search.html");

} // namespace

// The URL is relative and carries no folder, so loadResource knows the page by the end of its path
// and takes the words back out of q.
QUrl HelpBrowser::searchUrl(const QString &words)
{
    QUrl url(kSearchPage);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), words);
    url.setQuery(query);
    return url;
}

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    setAccessibleName(QStringLiteral("Help topic"));
    setOpenLinks(true);
    setOpenExternalLinks(false);
    setSearchPaths({kFolder});
    // Headings in the text colour of the palette, light or dark, rather than a fixed blue.
    document()->setDefaultStyleSheet(QStringLiteral("th { text-align: left; }"));
    // A screen reader is told a page's first words when it opens (a search's results: how many were found).
    connect(this, &QTextBrowser::sourceChanged, this, [this] {
        const QString start = toPlainText().simplified().left(200);
        AccessibleRole::describe(this, start);
        if (window()->isActiveWindow())
            AccessibleRole::announce(window(), start);
    });
}

bool HelpBrowser::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab move from link to link before they leave the page; the link reached is said.
    const bool stayed = QTextBrowser::focusNextPrevChild(next);
    if (stayed && textCursor().hasSelection()) {
        const QString link = QStringLiteral("Link ") + textCursor().selectedText().simplified();
        AccessibleRole::describe(this, link);
        AccessibleRole::announce(window(), link);
    }
    return stayed;
}

// The folder is read on the first call and the result kept. A flag marks this, not an empty index,
// so a folder without pages is not read again on each search. The reference is to a member and
// lasts as long as the browser.
const HelpIndex &HelpBrowser::index()
{
    if (!m_indexed) {
        m_index = HelpIndex::fromFolder(kFolder);
        m_indexed = true;
    }
    return m_index;
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Images and style sheets come through here too, hence the check of the type. The end of the
    // path is compared because the name may arrive already resolved against the page shown before.
    if (type == QTextDocument::HtmlResource && name.path().endsWith(kSearchPage))
        return resultsPage(QUrlQuery(name).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
    return QTextBrowser::loadResource(type, name);
}

QString HelpBrowser::resultsPage(const QString &words)
{
    const QList<HelpIndex::Hit> hits = index().find(words);
    QString html = QStringLiteral("<html><head><title>Search</title></head><body><h2>Search</h2>");
    // Blank words also give no hits, so this case must be tested before the empty list to get its
    // own message.
    if (words.trimmed().isEmpty()) {
        html += QStringLiteral("<p>Type one or more words into the search field and press Return: the "
                               "topics that hold all of them are listed here.</p>");
    } else if (hits.isEmpty()) {
        html += QStringLiteral("<p>No topic holds all of the words <b>%1</b>. Try fewer words, or the "
                               "start of a word.</p>")
                    .arg(words.toHtmlEscaped());
    } else {
        // Both values go in with one arg call, so a "%1" typed by the reader is shown as it is and
        // not taken for a place to fill.
        html += QStringLiteral("<p>%1 holding <b>%2</b>:</p><ul>")
                    .arg(hits.size() == 1 ? QStringLiteral("One topic")
                                          : QStringLiteral("%1 topics").arg(hits.size()),
                         words.toHtmlEscaped());
        for (const HelpIndex::Hit &hit : hits) {
            html += QStringLiteral("<li><a href=\"%1\">%2</a>").arg(hit.page, hit.title.toHtmlEscaped());
            if (!hit.excerpt.isEmpty())
                html += QStringLiteral("<br><small>%1</small>").arg(hit.excerpt.toHtmlEscaped());
            html += QStringLiteral("</li>");
        }
        html += QStringLiteral("</ul>");
    }
    html += QStringLiteral("<p><a href=\"index.html\">Contents</a></p></body></html>");
    return html;
}
