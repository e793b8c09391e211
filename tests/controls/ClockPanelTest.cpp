// The clock panel's text, as its window shows it after each new second, against the same text drawn
// whole by QPainter::drawText: at three sizes, with and without seconds, across changes of minute.
#include "controls/widgets/ClockPanel.h"
#include "controls/widgets/ClockGlyphs.h"

#include "tests/support/PaintLog.h"
#include "tests/support/TestApplication.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kPanel(192, 192, 192);
const QColor kText(128, 0, 0);

// The room inside the frame: one bevel of width 3, raised, and no border (the panel's own start).
QRect innerOf(const ClockPanel &panel)
{
    const int frame = panel.bevelWidth() + panel.borderWidth();
    return panel.rect().adjusted(frame, frame, -frame, -frame);
}

// The text as the panel drew it before it had a glyph table, kept as the reference: the room filled
// with the panel colour and the text drawn whole by drawText, centred the way the panel centres it.
QImage drawnByDrawText(const ClockPanel &panel, const QString &text, qreal ratio = 1)
{
    const QRect inner = innerOf(panel);
    QImage image(panel.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kPanel);
    QPainter p(&image);
    p.setClipRect(inner);
    p.setFont(panel.drawFont());
    p.setPen(kText);
    const QFontMetrics fm(panel.drawFont());
    const QPoint origin(inner.left() + (inner.width() - fm.horizontalAdvance(text)) / 2,
                        inner.top() + (inner.height() - (fm.ascent() + fm.descent())) / 2 + fm.ascent());
    p.drawText(origin, text);
    p.end();
    return image.copy(QRect(inner.topLeft() * ratio, inner.size() * ratio));
}

// What the panel's window holds now: what the paints of each new second left there.
QImage onScreen(ClockPanel &panel)
{
    const QImage whole =
        panel.screen()->grabWindow(panel.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return whole.copy(innerOf(panel));
}

// The tallest font whose text fits the room, as the main window fits it (5 pixels at a time).
void fit(ClockPanel &panel, const QString &text)
{
    const QRect inner = innerOf(panel);
    int height = inner.height();
    while (height > 5 && panel.textWidth(text, height) > inner.width())
        height -= 5;
    panel.setFontHeight(height);
}

struct PanelCase
{
    QSize size;
    QString family;
    bool bold;
    std::vector<QString> texts;
};

const std::vector<QString> kWithSeconds = {"9:59:58 AM",  "9:59:59 AM",  "10:00:00 AM", "10:00:01 AM",
                                           "10:00:02 AM", "12:59:59 PM", "1:00:00 PM",  "1:00:01 PM"};
const std::vector<QString> kWithoutSeconds = {"9:58 AM",  "9:59 AM", "10:00 AM", "10:01 AM",
                                              "12:59 PM", "1:00 PM", "11:11 PM", "12:00 AM"};

class ClockPanelTest : public testing::TestWithParam<PanelCase>
{
protected:
    void SetUp() override { testApplication(); }
};

TEST_P(ClockPanelTest, EachSecondShowsWhatDrawTextDraws)
{
    const PanelCase &run = GetParam();
    ClockPanel panel;
    panel.setColor(kPanel);
    panel.setFontColor(kText);
    QFont font(run.family);
    font.setBold(run.bold);
    panel.setTextFont(font);
    panel.resize(run.size);
    panel.setText(run.texts.front());
    fit(panel, QStringLiteral("12:59:59 PM"));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // These are the texts the table is for: none falls back to laying the text out.
    EXPECT_TRUE(ClockGlyphs(panel.drawFont()).usable());
    for (const QString &text : run.texts) {
        panel.setText(text);
        // Drawn at once: nothing waits for the event loop.
        EXPECT_EQ(onScreen(panel), drawnByDrawText(panel, text)) << text.toStdString();
        EXPECT_EQ(panel.textWidth(text, panel.fontHeight()),
                  QFontMetrics(panel.drawFont()).horizontalAdvance(text));
    }
    // The whole panel painted anew shows the same as the seconds painted one by one.
    QApplication::processEvents();
    EXPECT_EQ(panel.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(innerOf(panel)),
              onScreen(panel));
    // At twice the pixels, as with a scale factor of 2.
    QImage fine(panel.size() * 2, QImage::Format_RGB32);
    fine.setDevicePixelRatio(2);
    panel.render(&fine);
    // (The frame's lines, two pixels wide there, reach half a pixel into the room: left out.)
    const QRect inner = innerOf(panel);
    const QRect room(inner.topLeft() * 2 + QPoint(1, 1), inner.size() * 2 - QSize(2, 2));
    EXPECT_EQ(fine.copy(room),
              drawnByDrawText(panel, run.texts.back(), 2).copy(room.translated(-inner.topLeft() * 2)));
}

INSTANTIATE_TEST_SUITE_P(SizesAndSeconds, ClockPanelTest,
                         testing::Values(PanelCase{{204, 76}, "Times New Roman", true, kWithSeconds},
                                         PanelCase{{204, 76}, "Times New Roman", true, kWithoutSeconds},
                                         PanelCase{{96, 30}, "Arial", false, kWithSeconds},
                                         PanelCase{{96, 30}, "Arial", false, kWithoutSeconds},
                                         PanelCase{{520, 190}, "Courier New", true, kWithSeconds},
                                         PanelCase{{520, 190}, "Courier New", true, kWithoutSeconds}));

TEST(ClockPanel, ANewSecondPutsOnlyTheGlyphsThatChangedOnTheScreen)
{
    testApplication();
    ClockPanel panel;
    panel.resize(204, 76);
    panel.setText(QStringLiteral("10:00:01 AM"));
    fit(panel, panel.text());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QApplication::processEvents();
    PaintLog log(&panel);
    const QImage before = onScreen(panel);
    panel.setText(QStringLiteral("10:00:02 AM"));
    // On the screen at once, without a paint event (no walk through the window's widgets).
    EXPECT_TRUE(log.rects.empty());
    const QImage after = onScreen(panel);
    QRect changed;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(changed.isEmpty());
    const int textWidth = panel.textWidth(panel.text(), panel.fontHeight());
    EXPECT_LT(changed.width(), textWidth / 4);
    // Only the last digit changed: what changed lies right of the text's middle.
    EXPECT_GT(changed.translated(innerOf(panel).topLeft()).left(), panel.width() / 2);
}

TEST(ClockPanel, OtherTextsAreLaidOutByTheToolkit)
{
    testApplication();
    ClockPanel panel;
    panel.setColor(kPanel);
    panel.setFontColor(kText);
    panel.resize(204, 76);
    panel.setText(QStringLiteral("12:12 PM"));
    panel.setFontHeight(40);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (const QString &text :
         {QStringLiteral("Sample"), QStringLiteral("12:12 pm"), QStringLiteral("12:13 PM")}) {
        panel.setText(text);
        EXPECT_EQ(onScreen(panel), drawnByDrawText(panel, text)) << text.toStdString();
    }
}

TEST(ClockPanel, AClockLyingOverThePanelIsNotPaintedOver)
{
    testApplication();
    ClockPanel panel;
    panel.resize(204, 76);
    panel.setText(QStringLiteral("10:00:01 AM"));
    panel.setFontHeight(40);
    QWidget cover(&panel);
    cover.setAttribute(Qt::WA_OpaquePaintEvent);
    cover.setGeometry(panel.rect());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QApplication::processEvents();
    PaintLog log(&panel), coverLog(&cover);
    panel.setText(QStringLiteral("10:00:02 AM"));
    QApplication::processEvents();
    EXPECT_TRUE(log.rects.empty());
    EXPECT_TRUE(coverLog.rects.empty());
}

} // namespace
