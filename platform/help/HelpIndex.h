// The words of the help topics, for the help window's search field.
#pragma once

#include <QList>
#include <QString>

class HelpIndex
{
public:
    struct Topic
    {
        QString page;  // the name the help window opens it by, "topic26.html"
        QString title; // the page's <title>
        QString text;  // the page's words without the markup
    };
    struct Hit
    {
        QString page;
        QString title;
        QString excerpt; // the words around the first place the page was found
    };

    // Every page of a folder (the help resources), each once: a page that several names show
    // (topic42.html and topic43.html) is kept under its first name in the order of the numbers.
    static HelpIndex fromFolder(const QString &folder);

    void add(const QString &page, const QString &html);
    const QList<Topic> &topics() const { return m_topics; }

    // The topics that hold every word of the query (letter case and accents aside), best first: those
    // with the words in their title, then by how often the words occur.
    QList<Hit> find(const QString &query) const;

    // A page's title and its text without the markup.
    static QString titleOf(const QString &html);
    static QString textOf(const QString &html);

private:
    QList<Topic> m_topics;
};
