// The help window's page view: the topics from the help resources, and the page of search results.
#pragma once

#include "platform/help/HelpIndex.h"

#include <QTextBrowser>

class HelpBrowser : public QTextBrowser
{
public:
    // The name of the search results page; its query is the words searched for ("search.html?q=...").
    static QUrl searchUrl(const QString &words);

    explicit HelpBrowser(QWidget *parent = nullptr);
    const HelpIndex &index();

protected:
    bool focusNextPrevChild(bool next) override;
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString resultsPage(const QString &words);

    HelpIndex m_index;
    bool m_indexed = false;
};
