// The help topics: every help context number the program's windows carry has a topic of its own, every
// topic can be reached from the contents, no link is broken, and the about box says what it must.
#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpIndex.h"
#include "platform/help/HelpWindow.h"
#include "shell/mainwindow/AboutBox.h"
#include "tests/support/ProgramRig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

const QString kHelp = QStringLiteral(":/help/");

QString page(const QString &name)
{
    QFile file(kHelp + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Where each number is given, for the failure message.
using Numbers = std::map<int, QString>;

// The numbers the windows carry once they are made: every window the register opens.
Numbers numbersOfTheWindows()
{
    ProgramRig rig;
    rig.windows.openOptions();
    rig.windows.openAlarmEditor();
    rig.windows.openCdPlayer();
    rig.windows.openTimerUp();
    rig.windows.openTimerDown();
    rig.windows.openAbout();
    rig.windows.openMessageAlarm("Tea", "NONE");
    QApplication::processEvents();

    Numbers numbers;
    for (QWidget *w : QApplication::allWidgets()) {
        if (const int n = w->property("helpContext").toInt())
            numbers.emplace(n, w->window()->objectName() + QLatin1Char('/') + w->objectName());
    }
    return numbers;
}

// The numbers the sources give, also for windows the register does not open itself (the CD player's
// editors, the file and colour dialogs made when they are first needed): the help constants, and the
// numbers given in place to HelpContext::set, HelpContext::show and showHelp.
Numbers numbersOfTheSources()
{
    static const QRegularExpression constant(QStringLiteral("constexpr int k\\w*Help\\w* = (\\d+);"));
    static const QRegularExpression inPlace(
        QStringLiteral("(?:HelpContext::set\\([^,;()]+,|HelpContext::show\\(|showHelp\\()\\s*(\\d+)\\s*\\)"));
    Numbers numbers;
    for (const char *dir : {"core", "shell", "platform/help", "alarms", "options", "timers", "cdplayer",
                            "hotkey", "controls", "placement"}) {
        QDirIterator it(QStringLiteral(HORAVOX_SOURCE_DIR "/") + QLatin1String(dir),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto *re : {&constant, &inPlace})
                for (auto m = re->globalMatch(text); m.hasNext();)
                    numbers.emplace(m.next().captured(1).toInt(), file.fileName());
        }
    }
    return numbers;
}

// The page names a page links to, with their #anchors.
QList<QUrl> linksOf(const QString &html)
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    QList<QUrl> links;
    for (auto m = href.globalMatch(html); m.hasNext();)
        links.append(QUrl(m.next().captured(1)));
    return links;
}

bool hasAnchor(const QString &html, const QString &anchor)
{
    return html.contains(QStringLiteral("name=\"%1\"").arg(anchor));
}

} // namespace

TEST(HelpTopics, EveryContextNumberOfTheWindowsHasATopicOfItsOwn)
{
    Numbers numbers = numbersOfTheWindows();
    // The main window, the options with their three pages, the alarm editor, both timers, the message
    // alarm and the about box are made here; a failure to find them means the walk is broken.
    for (int n : {50, 2, 8, 17, 26, 42, 45, 51, 52})
        EXPECT_TRUE(numbers.count(n)) << n;
    numbers.merge(numbersOfTheSources());
    for (int n : {7, 16})
        EXPECT_TRUE(numbers.count(n)) << n;
    for (const auto &[n, where] : numbers) {
        EXPECT_EQ(HelpWindow::pageFor(n), QStringLiteral("topic%1.html").arg(n))
            << "no topic for help context " << n << " (" << where.toStdString() << ")";
    }
}

TEST(HelpTopics, EveryTopicIsReachableFromTheContentsAndNoLinkIsBroken)
{
    testApplication();
    const QStringList names = QDir(kHelp).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(names.contains(QStringLiteral("index.html")));

    QSet<QString> reached; // page texts, so a page shown under several numbers counts once
    QStringList queue{QStringLiteral("index.html")};
    QSet<QString> visited;
    while (!queue.isEmpty()) {
        const QString name = queue.takeFirst();
        if (visited.contains(name))
            continue;
        visited.insert(name);
        const QString html = page(name);
        reached.insert(html);
        for (const QUrl &link : linksOf(html)) {
            const QString target = link.path().isEmpty() ? name : link.path();
            ASSERT_TRUE(names.contains(target)) << name.toStdString() << " links to " << target.toStdString();
            if (link.hasFragment()) {
                EXPECT_TRUE(hasAnchor(page(target), link.fragment()))
                    << name.toStdString() << " links to a missing place " << link.toString().toStdString();
            }
            queue.append(target);
        }
    }
    for (const QString &name : names)
        EXPECT_TRUE(reached.contains(page(name)))
            << name.toStdString() << " is not reachable from the contents";
}

TEST(HelpTopics, EveryTopicHasATitleAndSaysSomething)
{
    testApplication();
    for (const QString &name : QDir(kHelp).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        const QString html = page(name);
        EXPECT_FALSE(HelpIndex::titleOf(html).isEmpty()) << name.toStdString();
        EXPECT_GT(HelpIndex::textOf(html).size(), 100) << name.toStdString();
    }
}

TEST(HelpTopics, TheSearchFieldListsTheTopicsThatHoldTheWords)
{
    testApplication();
    HelpWindow::showTopic(26);
    HelpWindow *help = HelpWindow::current();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), "Hora Vox Help - Alarm Setup");

    help->searchField()->setFocus();
    QTest::keyClicks(help->searchField(), "cdrom shuffle");
    QTest::keyClick(help->searchField(), Qt::Key_Return);
    EXPECT_EQ(help->windowTitle(), "Hora Vox Help - Search");
    const QString results = help->browser()->toHtml();
    EXPECT_TRUE(results.contains("topic30.html")) << results.toStdString();
    EXPECT_TRUE(help->browser()->toPlainText().contains("Alarm texts"));
    EXPECT_FALSE(results.contains("topic26.html"));

    // A result is a link like any other, and Back returns to the results.
    help->browser()->setSource(QUrl("topic30.html"));
    EXPECT_EQ(help->windowTitle(), "Hora Vox Help - Alarm texts");
    help->browser()->backward();
    EXPECT_EQ(help->windowTitle(), "Hora Vox Help - Search");

    help->search("zzyzx");
    EXPECT_TRUE(help->browser()->toPlainText().contains("No topic holds all of the words"));
    delete help;
}

TEST(HelpTopics, TheAboutBoxGivesVersionLicenceAndDataFolder)
{
    testApplication();
    TempFolder folder;
    AboutBox about(folder.path());
    QString text;
    for (const QLabel *label : about.findChildren<QLabel *>())
        text += label->text() + QLatin1Char('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Hora Vox")));
    EXPECT_TRUE(text.contains(QStringLiteral("Version " HORAVOX_VERSION)));
    EXPECT_TRUE(text.contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(text.contains(QString::fromStdString(folder.path()))) << text.toStdString();
    EXPECT_EQ(about.property("helpContext").toInt(), 52);
}
