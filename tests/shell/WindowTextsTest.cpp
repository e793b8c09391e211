// Every window of the program at one font dpi (this executable is built once per dpi), in the desktop's
// style and Fusion, with a light and a dark palette: every caption, label, button and field text
// fits the room its control gives it, and every label's text reads on what lies behind it.
#include "cdplayer/widgets/Cdplay.h"
#include "common/Contrast.h"
#include "options/widgets/Options.h"
#include "platform/help/HelpWindow.h"
#include "tests/support/ProgramRig.h"
#include "tests/support/SimulatedCdDevice.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The fonts grow with the dpi, the pixels do not (no scaling of the whole window): the case where texts
// outgrow their controls.
const int kDpi = (setenv("QT_FONT_DPI", HORAVOX_FONT_DPI_TEXT, 1),
                  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1), HORAVOX_FONT_DPI);

// A dark colour scheme as desktops give one.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(34, 32, 32), button(61, 61, 61), text(238, 238, 238);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, button);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(90, 90, 90));
    p.setColor(QPalette::Midlight, QColor(75, 75, 75));
    p.setColor(QPalette::Mid, QColor(45, 45, 45));
    p.setColor(QPalette::Dark, QColor(30, 30, 30));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, QColor(90, 160, 255));
    p.setColor(QPalette::LinkVisited, QColor(180, 140, 255));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return p;
}

TColor value(const QColor &c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

QString where(const QWidget *w)
{
    QString path =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return w->window()->windowTitle() + QStringLiteral(" / ") + path;
}

// What a text needs against the room it has, as the styles lay out each kind of control.
struct Room
{
    QSize need, room;
};

std::optional<Room> roomOf(QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    QStyle *style = w->style();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            return std::nullopt;
        const int margin = label->margin() + std::max(label->indent(), 0);
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        if (label->wordWrap())
            return Room{{room.width(), label->heightForWidth(label->width())}, label->size()};
        const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
        return Room{fm.size(flags, label->text()), room.size()};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (button->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        QSize need = fm.size(Qt::TextShowMnemonic, button->text());
        QRect room;
        if (qobject_cast<QCheckBox *>(button)) {
            room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, button);
        } else if (qobject_cast<QRadioButton *>(button)) {
            room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, button);
        } else if (qobject_cast<QPushButton *>(button)) {
            room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
            if (!opt.icon.isNull())
                need.rwidth() += opt.iconSize.width() + 4;
        } else {
            return std::nullopt; // tool buttons show pictures
        }
        return Room{need, room.size()};
    }
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (group->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        return Room{QSize(label.right() + 1, fm.height()), QSize(group->width(), label.height())};
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
        // An editable box's field scrolls its text; its height still has to show it.
        if (combo->isEditable())
            widest = 0;
        return Room{QSize(widest, fm.height()), field.size() + QSize(2, 0)};
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QMargins margins = edit->textMargins();
        const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                               .marginsRemoved(margins)
                               .adjusted(2, 0, -2, 0); // the field's own margin (it clips at the room)
        // A field for a few characters (a time, a date, a count) shows them whole; a longer text scrolls.
        const bool shortField =
            edit->maxLength() <= 12 || qobject_cast<QAbstractSpinBox *>(edit->parentWidget());
        const int width = shortField ? fm.horizontalAdvance(edit->text()) : 0;
        return Room{QSize(width, fm.ascent() + fm.descent()), room.size()};
    }
    return std::nullopt;
}

// The colour a widget's background shows: its own if it fills it, else that of the nearest parent that
// does, the window's at the top.
QColor backgroundOf(const QWidget *w)
{
    for (const QWidget *at = w; at; at = at->parentWidget()) {
        if (at->autoFillBackground() || at->isWindow())
            return at->palette().color(at->backgroundRole());
    }
    return w->palette().color(QPalette::Window);
}

std::vector<std::string> faultsOf(QWidget *window)
{
    std::vector<std::string> faults;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        if (const std::optional<Room> r = roomOf(w);
            r && (r->need.width() > r->room.width() || r->need.height() > r->room.height())) {
            const QString text = [&] {
                if (auto *l = qobject_cast<QLabel *>(w))
                    return l->text();
                if (auto *b = qobject_cast<QAbstractButton *>(w))
                    return b->text();
                if (auto *g = qobject_cast<QGroupBox *>(w))
                    return g->title();
                if (auto *e = qobject_cast<QLineEdit *>(w))
                    return e->text();
                if (auto *c = qobject_cast<QComboBox *>(w))
                    return c->currentText();
                return QString();
            }();
            faults.push_back(QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                                 .arg(where(w), text)
                                 .arg(r->need.width())
                                 .arg(r->need.height())
                                 .arg(r->room.width())
                                 .arg(r->room.height())
                                 .toStdString());
        }
        // A list's lines on its base.
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            const QPalette &p = view->palette();
            const double ratio =
                contrastRatio(value(p.color(QPalette::Text)), value(p.color(QPalette::Base)));
            if (ratio < kTextContrast)
                faults.push_back(QStringLiteral("%1 lines read at %2:1")
                                     .arg(where(view))
                                     .arg(ratio, 0, 'f', 2)
                                     .toStdString());
        }
        auto *label = qobject_cast<QLabel *>(w);
        if (label && label->isEnabled() && !label->text().isEmpty() && !Qt::mightBeRichText(label->text())) {
            const double ratio = contrastRatio(value(label->palette().color(label->foregroundRole())),
                                               value(backgroundOf(label)));
            if (ratio < kTextContrast)
                faults.push_back(QStringLiteral("%1 \"%2\" reads at %3:1")
                                     .arg(where(label), label->text())
                                     .arg(ratio, 0, 'f', 2)
                                     .toStdString());
        }
    }
    return faults;
}

// Each window as it is checked; with HORAVOX_WINDOW_PICTURES set, a picture of it is kept there too.
void check(QWidget *window, const QString &look, std::vector<std::string> &faults)
{
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
    const std::vector<std::string> found = faultsOf(window);
    faults.insert(faults.end(), found.begin(), found.end());
    const QString folder = qEnvironmentVariable("HORAVOX_WINDOW_PICTURES");
    if (!folder.isEmpty()) {
        static int n = 0;
        window->grab().save(QDir(folder).filePath(
            QStringLiteral("%1-%2-%3.png").arg(kDpi).arg(look).arg(++n, 2, 10, QLatin1Char('0'))));
    }
}

QWidget *topLevel(const char *className)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}

} // namespace

TEST(HORAVOX_TEXTS_SUITE, EveryWindowsTextsFitAndRead)
{
    // The desktop's own style, and Fusion (the same on a desktop that names no style).
    const QString ownStyle = testApplication().style()->name();
    const QPalette light = QApplication::palette();
    QStringList styles = {ownStyle};
    if (ownStyle.compare(QLatin1String("Fusion"), Qt::CaseInsensitive) != 0)
        styles << QStringLiteral("Fusion");
    for (const QString &styleName : styles) {
        for (const bool dark : {false, true}) {
            const QString look = QStringLiteral("%1-%2").arg(styleName, dark ? "dark" : "light");
            SCOPED_TRACE(look.toStdString());
            QApplication::setStyle(QStyleFactory::create(styleName));
            QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
            std::vector<std::string> faults;
            ProgramRig rig;
            rig.fakes.cd.insertDisc(SimulatedCdDevice::disc({225, 225, 225}));
            check(rig.main.get(), look, faults);

            rig.windows.openOptions();
            auto *options = qobject_cast<TOption *>(topLevel("TOption"));
            ASSERT_NE(options, nullptr);
            // The designed client area at 96 dpi, grown alike with the fonts.
            EXPECT_EQ(options->size(), (QSizeF(418, 284) * (kDpi / 96.0)).toSize());
            auto *pages = options->findChild<QTabWidget *>(QStringLiteral("PageControl"));
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                check(options, look, faults);
            }
            options->close();

            rig.windows.openAlarmEditor();
            QWidget *alarms = topLevel("TAlarmSet");
            ASSERT_NE(alarms, nullptr);
            // An alarm saved: the wave label shows "NONE", the list its line.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(alarms));
            QTest::keyClicks(alarms->findChild<QLineEdit *>(QStringLiteral("AlarmText")),
                             QStringLiteral("Tea time"));
            alarms->findChild<QPushButton *>(QStringLiteral("SaveAlarmBtn"))->click();
            check(alarms, look, faults);
            rig.closeOtherWindows();

            rig.windows.openCdPlayer();
            auto *player = qobject_cast<TCDPlayer *>(topLevel("TCDPlayer"));
            check(player, look, faults);
            QTest::mouseClick(player->Button2, Qt::LeftButton);
            check(topLevel("TPlayList"), look, faults);
            rig.closeOtherWindows();

            rig.windows.openTimerUp();
            check(topLevel("TimerWindow"), look, faults);
            rig.closeOtherWindows();
            rig.windows.openTimerDown();
            check(topLevel("TimerWindow"), look, faults);
            rig.closeOtherWindows();

            rig.windows.openMessageAlarm("Tea time", "NONE");
            check(topLevel("TMsgAlrm"), look, faults);
            rig.closeOtherWindows();
            rig.windows.openAbout();
            check(topLevel("AboutBox"), look, faults);
            rig.closeOtherWindows();

            HelpWindow::showTopic(HelpWindow::kContents);
            check(HelpWindow::current(), look, faults);
            rig.closeOtherWindows();

            for (const std::string &fault : faults)
                ADD_FAILURE() << fault;
        }
    }
    QApplication::setPalette(light);
}
