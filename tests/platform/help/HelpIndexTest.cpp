// The help search: words found whatever their letter case and accents, all of them required, topics
// with the words in their title first, and each page once however many numbers show it.
#include "platform/help/HelpIndex.h"
#include "tests/support/TempFolder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Queries help indexes built in two ways, from pages added in memory and from a folder of files,
// and compares what find returns. This helper reduces the hits to page names in the order they
// came, so the comparisons check ranking as well as which pages matched.
QStringList pagesOf(const QList<HelpIndex::Hit> &hits)
{
    QStringList pages;
    for (const HelpIndex::Hit &hit : hits)
        pages << hit.page;
    return pages;
}

// The words are placed to tell the search rules apart: "alarm" is in the titles of topic30 and
// topic26 but only in the body of topic47, while "shuffle" and "CDROM" are in topic30 and topic47
// but not in topic26.
HelpIndex sampleIndex()
{
    HelpIndex index;
    index.add("topic30.html",
              "<html><head><title>Alarm texts</title></head><body><h2>Alarm texts</h2>"
              "<p>A text <tt>CDROM SHUFFLE</tt> plays the disc &amp; stops it.</p></body></html>");
    index.add("topic47.html",
              "<html><head><title>CD Player</title></head><body><p>Shuffle plays every "
              "track once; a CDROM alarm opens it. R&#233;veil &lt;&lt; Prev</p></body></html>");
    index.add("topic26.html", "<html><head><title>Alarm Setup</title></head><body><p>Up to 50 alarms."
                              "</p></body></html>");
    return index;
}

} // namespace

TEST(HelpIndex, FindsEveryWordWhateverItsCaseAndAccents)
{
    const HelpIndex index = sampleIndex();
    // Pages are listed in result order. For "alarm", topic47 comes last although it was added
    // before topic26, because its title lacks the word. "cdrom setup" finds nothing, since no page
    // holds both words.
    struct Case
    {
        const char *query;
        QStringList pages;
    } cases[] = {
        {"cdrom", {"topic30.html", "topic47.html"}},
        {"  Shuffle   CDROM ", {"topic30.html", "topic47.html"}},
        {"reveil", {"topic47.html"}}, // accents aside
        {"RÉVEIL", {"topic47.html"}},
        {"alarm", {"topic30.html", "topic26.html", "topic47.html"}}, // titles first
        {"player shuffle", {"topic47.html"}},
        {"cdrom setup", {}},           // every word is needed
        {"<< prev", {"topic47.html"}}, // entities are read as their characters
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pagesOf(index.find(QString::fromUtf8(c.query))), c.pages) << c.query;
}

TEST(HelpIndex, ResultsCarryTitleAndTheWordsAroundTheFirstPlace)
{
    const QList<HelpIndex::Hit> hits = sampleIndex().find("disc");
    // Stops the test here if there is no hit, because the lines below read hits[0].
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].title, "Alarm texts");
    EXPECT_TRUE(hits[0].excerpt.contains("plays the disc & stops it")) << hits[0].excerpt.toStdString();
    // The title "T" is left out of the text, and the non-breaking space comes out as a plain one.
    EXPECT_EQ(HelpIndex::textOf("<html><head><title>T</title></head><body><p>a&nbsp;b</p></body></html>"),
              "a b");
}

TEST(HelpIndex, APageShownUnderSeveralNumbersIsKeptOnce)
{
    TempFolder folder;
    const std::string timer = "<html><head><title>Count-up timer</title></head><body>rate</body></html>";
    folder.write("topic43.html", timer);
    folder.write("topic42.html", timer);
    folder.write("index.html", "<html><head><title>Contents</title></head><body>rate</body></html>");
    folder.write("notes.txt", "rate");
    const HelpIndex index = HelpIndex::fromFolder(QString::fromStdString(folder.path()));
    // The two timer pages have the same content and topic42.html is the one kept, although
    // topic43.html was written first. notes.txt holds the word too, but is not an HTML page.
    EXPECT_EQ(pagesOf(index.find("rate")), QStringList({"index.html", "topic42.html"}));
}
