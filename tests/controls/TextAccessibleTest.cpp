// Text fields and spin boxes as a screen reader asks about them: every text look-up returns, with the
// pieces a reader moves by; spin boxes say the number they show.
#include "controls/widgets/TextAccessible.h"
#include "controls/widgets/AccessibleSpin.h"
#include "controls/widgets/TextSegments.h"
#include "controls/widgets/ValueLabel.h"

#include "tests/support/TestApplication.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using TextSegments::Span;

// A spin box that keeps no number: its owner sets its text, as the alarm editor's interval does.
class TextOnlySpin : public QAbstractSpinBox
{
public:
    using QAbstractSpinBox::lineEdit;
};

constexpr QAccessible::TextBoundaryType kAll[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

struct Case
{
    const char16_t *text;
    int offset;
    QAccessible::TextBoundaryType type;
    Span at, before, after;
};

TEST(TextSegments, PiecesAtBeforeAndAfterAnOffset)
{
    const Case cases[] = {
        // Words and the gap between them are pieces; at the end of the text the last word.
        {u"Tea time", 0, QAccessible::WordBoundary, {0, 3}, {0, 0}, {3, 4}},
        {u"Tea time", 3, QAccessible::WordBoundary, {3, 4}, {0, 3}, {4, 8}},
        {u"Tea time", 5, QAccessible::WordBoundary, {4, 8}, {3, 4}, {8, 8}},
        {u"Tea time", 8, QAccessible::WordBoundary, {4, 8}, {3, 4}, {8, 8}},
        {u"Tea time", -1, QAccessible::WordBoundary, {4, 8}, {3, 4}, {8, 8}},
        {u"o'clock, now", 1, QAccessible::WordBoundary, {0, 7}, {0, 0}, {7, 8}},
        {u"a  ,b", 1, QAccessible::WordBoundary, {1, 3}, {0, 1}, {3, 4}},
        // Characters: at the end nothing, the last one before it; a letter with its accent is one.
        {u"Tea", 3, QAccessible::CharBoundary, {3, 3}, {2, 3}, {3, 3}},
        {u"Tea", 0, QAccessible::CharBoundary, {0, 1}, {0, 0}, {1, 2}},
        {u"e\u0301t", 0, QAccessible::CharBoundary, {0, 2}, {0, 0}, {2, 3}},
        // Sentences end after their marks and the spaces that follow.
        {u"Wake up. Now!", 2, QAccessible::SentenceBoundary, {0, 9}, {0, 0}, {9, 13}},
        {u"Wake up. Now!", 13, QAccessible::SentenceBoundary, {9, 13}, {0, 9}, {13, 13}},
        {u"Wake up...", 4, QAccessible::SentenceBoundary, {0, 10}, {0, 0}, {10, 10}},
        // A one-line field is one line; no boundary is the whole text.
        {u"Tea time", 8, QAccessible::LineBoundary, {0, 8}, {0, 0}, {8, 8}},
        {u"Tea time", 2, QAccessible::NoBoundary, {0, 8}, {0, 0}, {8, 8}},
        // Empty texts and offsets outside the text.
        {u"", 0, QAccessible::WordBoundary, {0, 0}, {0, 0}, {0, 0}},
        {u"", -1, QAccessible::CharBoundary, {0, 0}, {0, 0}, {0, 0}},
        {u"Tea", 4, QAccessible::WordBoundary, {-1, -1}, {-1, -1}, {-1, -1}},
        {u"Tea", -5, QAccessible::CharBoundary, {-1, -1}, {-1, -1}, {-1, -1}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString() + " @" + std::to_string(c.offset) + " type " +
                     std::to_string(c.type));
        EXPECT_EQ(TextSegments::at(text, c.offset, c.type), c.at);
        EXPECT_EQ(TextSegments::before(text, c.offset, c.type), c.before);
        EXPECT_EQ(TextSegments::after(text, c.offset, c.type), c.after);
    }
}

TEST(TextSegments, PiecesCoverTheTextInOrderForEveryKind)
{
    // Walking piece by piece from the start reaches the end, every piece non-empty and joined to the last.
    for (const char16_t *chars : {u"Tea time", u"  CMD 15MIN PLAYVOICE. Wake!?  x", u"a\u0301\u0301b",
                                  u"Line one\nline two", u"..."}) {
        const QString text = QString::fromUtf16(chars);
        for (const auto type : kAll) {
            int offset = 0;
            int steps = 0;
            while (offset < text.size() && steps++ <= text.size()) {
                const Span span = TextSegments::at(text, offset, type);
                ASSERT_EQ(span.start, offset) << text.toStdString() << " type " << type;
                ASSERT_GT(span.end, span.start);
                EXPECT_EQ(TextSegments::after(text, offset, type).start, span.end);
                offset = span.end;
            }
            EXPECT_EQ(offset, text.size()) << text.toStdString() << " type " << type;
        }
    }
}

class TextAccessibleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        TextAccessible::install();
    }
};

TEST_F(TextAccessibleTest, AFieldAnswersEveryOffsetAndBoundaryWithItsOwnText)
{
    QWidget window;
    QLabel caption(QStringLiteral("Alarm &Text"), &window);
    QLineEdit edit(QStringLiteral("Tea time"), &window);
    caption.setBuddy(&edit);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->textInterface(), nullptr);
    ASSERT_NE(iface->editableTextInterface(), nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Alarm Text"));
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Tea time"));
    EXPECT_EQ(iface->valueInterface(), nullptr);

    QAccessibleTextInterface *text = iface->textInterface();
    EXPECT_EQ(text->characterCount(), 8);
    for (int offset = -2; offset <= 9; ++offset)
        for (const auto type : kAll) {
            int start = 0;
            int end = 0;
            const QString at = text->textAtOffset(offset, type, &start, &end);
            if (start >= 0) {
                EXPECT_EQ(at, QStringLiteral("Tea time").mid(start, end - start));
            }
            text->textBeforeOffset(offset, type, &start, &end);
            text->textAfterOffset(offset, type, &start, &end);
        }
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(8, QAccessible::WordBoundary, &start, &end), QStringLiteral("time"));
    edit.setCursorPosition(1);
    EXPECT_EQ(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), QStringLiteral("Tea"));

    iface->editableTextInterface()->replaceText(0, 3, QStringLiteral("Lunch"));
    EXPECT_EQ(edit.text(), QStringLiteral("Lunch time"));
    text->setSelection(0, 0, 5);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("Lunch"));
}

TEST_F(TextAccessibleTest, APasswordFieldGivesNoText)
{
    QLineEdit edit(QStringLiteral("secret"));
    edit.setEchoMode(QLineEdit::Password);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&edit);
    int start = 0;
    int end = 0;
    EXPECT_EQ(iface->textInterface()->textAtOffset(0, QAccessible::WordBoundary, &start, &end), QString());
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("******"));
    EXPECT_TRUE(iface->state().passwordEdit);
}

TEST_F(TextAccessibleTest, SpinBoxesSayTheNumberTheyShowAndAnswerTextLookUps)
{
    QSpinBox kept;
    kept.setRange(0, 100);
    kept.setValue(6);
    TextOnlySpin owned;
    owned.lineEdit()->setText(QStringLiteral("06"));
    AccessibleSpin::announceChanges(&owned, 1, 59);
    QLineEdit field(QStringLiteral("09"));
    AccessibleSpin::mark(&field, 0, 59);

    for (QWidget *w : std::initializer_list<QWidget *>{&kept, &owned, &field}) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::SpinBox) << w->metaObject()->className();
        ASSERT_NE(iface->valueInterface(), nullptr);
        EXPECT_EQ(iface->valueInterface()->currentValue().toInt(), w == &field ? 9 : 6);
        int start = 0;
        int end = 0;
        const QString word =
            iface->textInterface()->textAtOffset(-1, QAccessible::WordBoundary, &start, &end);
        EXPECT_EQ(word, w == &kept    ? QStringLiteral("6")
                        : w == &field ? QStringLiteral("09")
                                      : QStringLiteral("06"));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&owned)->valueInterface()->maximumValue().toInt(), 59);
    owned.lineEdit()->setText(QStringLiteral("7"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&owned)->valueInterface()->currentValue().toInt(), 7);
}

TEST(AccessibleSpin, TheNumberAFieldShows)
{
    const std::pair<const char16_t *, int> cases[] = {{u"06", 6}, {u" 12 ", 12}, {u"-3", -3}, {u"", 0},
                                                      {u"-", 0},  {u"4x", 4},    {u"x4", 0}};
    for (const auto &[text, number] : cases)
        EXPECT_EQ(AccessibleSpin::value(QString::fromUtf16(text)).toInt(), number);
}

} // namespace

TEST(ValueLabel, ALabelIsReadAsItsCaptionAndTheValueItShows)
{
    testApplication();
    QLabel label(QStringLiteral("NONE"));
    // The toolkit's interface for it, made before it was told what it shows, does not stay.
    label.setAccessibleName(QStringLiteral("Wave file"));
    ASSERT_NE(QAccessible::queryAccessibleInterface(&label), nullptr);
    ValueLabel::set(&label, QStringLiteral("Wave file"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&label);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Wave file: NONE"));
    label.setText(QStringLiteral("/home/sam/bell.wav"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Wave file: /home/sam/bell.wav"));
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
}
