// The timers' display panel repaints only the characters that changed, and that box holds every pixel
// that differs between the two texts.
#include "timers/widgets/TimerDisplay.h"
#include "tests/support/TestApplication.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The panel as the timer windows make it.
void setUpPanel(TimerDisplay &panel)
{
    panel.setGeometry(0, 0, 178, 36);
    panel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel.setAlignment(Qt::AlignCenter);
    QFont digits(QStringLiteral("Arial"));
    digits.setPixelSize(27);
    panel.setFont(digits);
}

// The box of the pixels that differ between the panel showing one text and the other.
QRect differingPixels(TimerDisplay &panel, const QString &from, const QString &to)
{
    panel.setText(from);
    const QImage a = panel.grab().toImage();
    panel.setText(to);
    const QImage b = panel.grab().toImage();
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

class PaintRecorder : public QObject
{
public:
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

TEST(TimerDisplay, TheChangedBoxHoldsEveryPixelThatChanges)
{
    testApplication();
    TimerDisplay panel;
    setUpPanel(panel);
    struct Case
    {
        const char *from, *to;
        bool whole;
    } cases[] = {
        {"00:00:09", "00:00:08", false}, {"00:00:10", "00:00:09", false}, {"00:01:00", "00:00:59", false},
        {"01:00:00", "00:59:59", false}, {"00:00:00", "", true},          {"", "00:00:00", true},
        {"0.25", "0.26", false},         {"12.50", "9.99", true},
    };
    for (const Case &c : cases) {
        const QString from = QString::fromLatin1(c.from), to = QString::fromLatin1(c.to);
        const QRect box = panel.changedBox(from, to);
        const QRect changed = differingPixels(panel, from, to);
        EXPECT_TRUE(box.contains(changed)) << c.from << " -> " << c.to;
        EXPECT_EQ(box == panel.rect(), c.whole) << c.from << " -> " << c.to;
    }
    EXPECT_TRUE(panel.changedBox("00:00:08", "00:00:08").isEmpty());
    // One second less is a digit or two, well under half the panel.
    EXPECT_LT(panel.changedBox("00:00:09", "00:00:08").width(), panel.width() / 4);
}

TEST(TimerDisplay, ANewSecondRepaintsOnlyItsBox)
{
    testApplication();
    QWidget window;
    window.resize(186, 85);
    auto *panel = new TimerDisplay(&window);
    setUpPanel(*panel);
    panel->setText("00:00:09");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintRecorder recorder;
    panel->installEventFilter(&recorder);
    panel->showText("00:00:08");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }, 5000));
    EXPECT_EQ(panel->text(), "00:00:08");
    EXPECT_TRUE(panel->changedBox("00:00:09", "00:00:08").contains(recorder.painted.boundingRect()))
        << recorder.painted.boundingRect().width();
}
