// The options dialog on the offscreen platform, over a real main window and application object: the
// working copy reaches nothing before OK, OK hands it over whole, and the controls' rules.
#include "controls/widgets/AnaClock.h"
#include "controls/widgets/ClockPanel.h"
#include "core/application/Application.h"
#include "hotkey/widgets/WMacro.h"
#include "options/widgets/Options.h"
#include "platform/help/HelpContext.h"
#include "shell/mainwindow/Newclock.h"
#include "shell/windows/ProgramWindows.h"
#include "shell/windows/WindowContexts.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class OptionsDialogTest : public ::testing::Test
{
protected:
    // Widgets cannot be built before a QApplication exists, so it is made once for the suite,
    // ahead of the first fixture.
    static void SetUpTestSuite() { testApplication(); }
    // Runs before a test body builds the Application, so the program starts at a fixed 9:59:30
    // instead of the real time.
    void SetUp() override { fakes.clock.set(encodeDateTime(1996, 3, 4, 9, 59, 30)); }
    // Takes things down from the inside out: the dialog is a child of the main window, and both
    // were built with a reference to the application.
    void TearDown() override
    {
        // Null when the dialog has already freed itself. It is still set when a test ends with the
        // dialog open, for instance after a failed ASSERT.
        if (m_dialog)
            delete m_dialog.data();
        m_main.reset();
        m_app.reset();
    }

    TMain &start(const std::string &ini = {})
    {
        if (!ini.empty())
            m_folder.write("Horavox.ini", ini);
        m_app = std::make_unique<Application>(m_folder.path(), fakes.services());
        m_app->setWindows(&windows);
        m_main = std::make_unique<TMain>(*m_app);
        m_main->show();
        return *m_main;
    }
    TOption &open(const std::string &ini = {})
    {
        if (!m_main)
            start(ini);
        m_dialog = new TOption(optionsContext(*m_app), m_main.get());
        m_dialog->open();
        return *m_dialog;
    }
    template <typename W> W *control(const char *name)
    {
        W *w = m_dialog->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char *name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    void typeInto(const char *combo, const QString &text)
    {
        QLineEdit *edit = control<QComboBox>(combo)->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The dialog is gone (it frees itself when it closes).
    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_dialog.isNull();
    }

    // Members are destroyed in reverse order, so the folder and the fakes outlive the application
    // and the windows that use them.
    TempFolder m_folder;
    FakeServices fakes;
    FakeWindows windows;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<TMain> m_main;
    // Becomes null by itself when the dialog is destroyed, which is what closed() and TearDown()
    // rely on.
    QPointer<TOption> m_dialog;
};

// Values chosen to be told apart from the defaults. HowOften=7 is not in the interval list, and a
// border and a bevel of 5 with both bevels on give the sample a font height of 39. No hot key is
// set, so tests using this text see the default one, 852. The close test compares this text
// literally with the start of the file.
const char kSomeSettings[] =
    "[Display]\nDigital=True\nBevelOuter=1\nBevelInner=2\nBevelWidth=5\nBorderWidth=5\n"
    "[Voice]\nHowOften=7\nWaveFile=/sounds/chime.wav\nBeforeAfter=2\n"
    "[Options]\nAll Windows=False\nShow Hints=True\n"
    "[Font]\nStyle=Bold\nFont Name=Liberation Serif\n";

// The values index the name table in closeName(), so the order must be the same in both.
enum class CloseBy { Cancel, Escape, Close };

class OptionsDialogCloseTest : public OptionsDialogTest, public ::testing::WithParamInterface<CloseBy>
{
};

// Changes five controls, shows that the working copy has moved while the application has not,
// closes the dialog in one of the three ways, and then repeats the comparison.
TEST_P(OptionsDialogCloseTest, ClosingWithoutOkChangesNothing)
{
    TMain &main = start(kSomeSettings);
    // Kept as copies, so the later comparisons are made against the state before the dialog opened
    // and not against the live objects.
    const TClockSettings before = m_app->settings();
    const HotKeySettings hotKey = m_app->hotKey();
    const QRect place = main.geometry();
    TOption &dialog = open();
    click("RadioButton2");
    click("StayOnTop");
    click("ShowSec");
    click("CheckBox2");
    // Entry 0 is 1 minute, so the stored 7 would be lost if this choice got through.
    control<QComboBox>("ComboBox1")->setCurrentIndex(0);
    EXPECT_FALSE(dialog.workingCopy().Digital);
    EXPECT_TRUE(dialog.workingCopy().StayOnTop);
    // Nothing of it has reached the clock.
    EXPECT_EQ(m_app->settings(), before);
    // Asks whether the clock itself is hidden within the main window, whatever the state of the
    // window around it.
    EXPECT_FALSE(main.analogClock()->isVisibleTo(&main));

    switch (GetParam()) {
    case CloseBy::Cancel:
        click("CancelBtn");
        break;
    case CloseBy::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case CloseBy::Close:
        dialog.close();
        break;
    }
    ASSERT_TRUE(closed());
    EXPECT_EQ(m_app->settings(), before);
    EXPECT_EQ(m_app->hotKey(), hotKey);
    EXPECT_FALSE(main.analogClock()->isVisibleTo(&main));
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(main.geometry(), place);
    EXPECT_TRUE(windows.errors.empty());
    // Only the dialog's own place was written; the settings keys are as they were.
    const std::string ini = m_folder.read("Horavox.ini");
    // Searching backwards from position 0 can match only at the start, so this means that the file
    // still begins with the original text, byte for byte.
    EXPECT_EQ(ini.rfind(kSomeSettings, 0), 0u) << ini;
    // The closing bracket matters: the [Options] section of the settings is there from the start
    // and does not match this search.
    EXPECT_NE(ini.find("[Option]"), std::string::npos);
}

std::string closeName(const ::testing::TestParamInfo<CloseBy> &info)
{
    const char *const kNames[] = {"Cancel", "Escape", "Close"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, OptionsDialogCloseTest,
                         ::testing::Values(CloseBy::Cancel, CloseBy::Escape, CloseBy::Close), closeName);

// Opening and confirming must be a round trip. The difficult value is the interval of 7, which the
// combo box cannot show.
TEST_F(OptionsDialogTest, OkWithoutTouchingAnythingRewritesTheSameValues)
{
    start(kSomeSettings);
    const TClockSettings before = m_app->settings();
    const HotKeySettings hotKey = m_app->hotKey();
    open();
    EXPECT_EQ(m_dialog->workingCopy(), before);
    // With no entry selected, OK must keep the stored 7 and not derive an interval from the index
    // -1.
    EXPECT_EQ(control<QComboBox>("ComboBox1")->currentIndex(), -1) << "7 is none of the entries";
    click("OKBtn");
    ASSERT_TRUE(closed());
    EXPECT_EQ(m_app->settings(), before);
    EXPECT_EQ(m_app->hotKey(), hotKey);
    const std::string ini = m_folder.read("Horavox.ini");
    // The last three entries are not in the starting text: OK also writes settings that had only
    // their default value.
    for (const char *entry : {"HowOften=7", "WaveFile=/sounds/chime.wav", "BeforeAfter=2",
                              "All Windows=False", "Style=Bold", "Font Name=Liberation Serif", "BevelOuter=1",
                              "BevelInner=2", "UseHotkey=True", "HotKey=852", "Stay On Top=False"})
        EXPECT_NE(ini.find(entry), std::string::npos) << entry << "\n" << ini;
    EXPECT_TRUE(windows.errors.empty());
}

// Keys that follow a bad one are never read, so memory holds defaults for them while the file
// holds the user's values. A plain save leaves such keys alone, whereas OK counts as setting them.
TEST_F(OptionsDialogTest, OkMarksEveryKeyAsSetSoKeysLeftUnreadAreWritten)
{
    // A start-up error stops the loading at the text colour; a save keeps the keys it did not read...
    start("[Font]\nColor=dark blue\nFont Name=Arial\n[Display]\nBevelWidth=9\n");
    // Makes sure that loading really stopped; otherwise the rest of the test would prove nothing.
    ASSERT_FALSE(m_main->creationError().isEmpty());
    ASSERT_TRUE(m_app->SaveSettings(Application::Report::StandardError));
    EXPECT_NE(m_folder.read("Horavox.ini").find("Color=dark blue"), std::string::npos);
    // ...until the user has set them all with OK.
    open();
    click("OKBtn");
    ASSERT_TRUE(closed());
    const std::string ini = m_folder.read("Horavox.ini");
    EXPECT_EQ(ini.find("dark blue"), std::string::npos) << ini;
    // The 9 came after the bad colour and was never read, so the working copy showed 0, and that
    // is what OK writes.
    EXPECT_EQ(ini.find("BevelWidth=9"), std::string::npos) << ini;
    EXPECT_NE(ini.find("BevelWidth=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("HotKey=852"), std::string::npos) << ini;
}

// The counterpart of the closing test: similar clicks, but confirmed with OK, must show up in the
// settings, the hot key, the main window and the file.
TEST_F(OptionsDialogTest, OkPutsTheChoiceIntoEffectOnTheMainWindow)
{
    TMain &main = start();
    const QRect place = main.geometry();
    open();
    click("RadioButton2");
    click("StayOnTop");
    click("ShowSec");
    click("CheckBox2");
    // Entry 4 of 1, 5, 10, 15, 30, 60 is 30 minutes.
    control<QComboBox>("ComboBox1")->setCurrentIndex(4);
    control<QSpinBox>("BevelWidth")->setValue(4);
    click("OKBtn");
    ASSERT_TRUE(closed());
    const TClockSettings &s = m_app->settings();
    EXPECT_FALSE(s.Digital);
    EXPECT_TRUE(s.StayOnTop);
    EXPECT_TRUE(s.ShowSec);
    EXPECT_EQ(s.HowOften, 30);
    EXPECT_EQ(s.BevelWidth, 4);
    // CheckBox2 switches the hot key off but does not clear it: the code 852 stays stored for the
    // next time it is switched on.
    EXPECT_EQ(m_app->hotKey(), (HotKeySettings{false, 852}));
    EXPECT_TRUE(main.analogClock()->isVisible());
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags change, so turning on stay-on-top must be followed by
    // showing it again, at the same place.
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.geometry(), place);
    // The frame is scaled to the panel: 4 at the reference height 66.
    EXPECT_EQ(main.clockPanel()->bevelWidth(), 4 * main.clockPanel()->height() / 66);
    EXPECT_NE(m_folder.read("Horavox.ini").find("Show Sec=True"), std::string::npos);
}

// A starting file and the display kind the dialog must show for it before anything is clicked.
struct KindCase
{
    const char *ini;
    bool digital;
};

class OptionsDisplayKindTest : public OptionsDialogTest, public ::testing::WithParamInterface<KindCase>
{
};

// Checks the state at opening, then switches to the other kind and back, so that both directions
// are covered from either start.
TEST_P(OptionsDisplayKindTest, RadioButtonsEnableTheRightControlsAlsoAtShow)
{
    open(GetParam().ini);
    // The sample clock and the face colour button go with the analog kind, the font name and style
    // with the digital one.
    auto expectKind = [&](bool digital) {
        // Measured against the sample panel, so the answer does not depend on which tab page is in
        // front.
        EXPECT_EQ(m_dialog->sampleClock()->isVisibleTo(m_dialog->sample()), !digital);
        EXPECT_EQ(control<QPushButton>("Button1")->isEnabled(), !digital);
        EXPECT_EQ(control<QComboBox>("FontName")->isEnabled(), digital);
        EXPECT_EQ(control<QComboBox>("FontStyle")->isEnabled(), digital);
        // These captions are picked by their text and must be greyed together with the boxes they
        // describe.
        for (QLabel *label : m_dialog->findChildren<QLabel *>()) {
            if (label->text() == "Name" || label->text() == "Style") {
                EXPECT_EQ(label->isEnabled(), digital) << label->text().toStdString();
            }
        }
        EXPECT_EQ(m_dialog->workingCopy().Digital, digital);
    };
    const bool digital = GetParam().digital;
    expectKind(digital);
    click(digital ? "RadioButton2" : "RadioButton1");
    expectKind(!digital);
    click(digital ? "RadioButton1" : "RadioButton2");
    expectKind(digital);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OptionsDisplayKindTest,
                         ::testing::Values(KindCase{"[Display]\nDigital=True\n", true},
                                           KindCase{"[Display]\nDigital=False\n", false}),
                         [](const auto &param) { return param.param.digital ? "Digital" : "Analog"; });

// Follows one sample through a chain of changes in which each step builds on the one before. A
// frame change computes the height from border and bevels, while a new font name sets it to the
// panel height less 40.
TEST_F(OptionsDialogTest, SampleFontHeightFollowsTheFrameAndTheFontName)
{
    open(kSomeSettings);
    ClockPanel *sample = m_dialog->sample();
    EXPECT_EQ(sample->size(), QSize(261, 69));
    EXPECT_EQ(sample->text(), "12:12 PM");
    // Both bevels are on, and each takes its width at two edges, which makes four times 5 besides
    // the border's two times 5.
    EXPECT_EQ(sample->fontHeight(), 39) << "69 - 2*5 - 4*5";
    typeInto("BevelInside", "None");
    EXPECT_EQ(sample->bevelInner(), PanelBevel::None);
    EXPECT_EQ(m_dialog->workingCopy().BevelInner, 0);
    EXPECT_EQ(sample->fontHeight(), 49) << "69 - 2*5 - 2*5";
    // By the frame rule the height would stay 49, so the 29 shows that the font name has its own
    // rule.
    typeInto("FontName", "Liberation Sans");
    EXPECT_EQ(sample->fontHeight(), 29) << "69 - 40";
    EXPECT_EQ(sample->textFont().family(), "Liberation Sans");
    EXPECT_EQ(m_dialog->workingCopy().FontName, "Liberation Sans");
    // A border of 100: the negative room is the font height, characters 141 pixels high, clipped.
    control<QSpinBox>("BorderWidth")->setValue(100);
    // Gives -141, with the inner bevel still None. The frame rule is back in force and replaces
    // the 29 left by the font name.
    EXPECT_EQ(sample->fontHeight(), 69 - 200 - 10);
    EXPECT_GT(sample->textWidth(sample->text(), sample->fontHeight()), 261);
    EXPECT_EQ(m_dialog->workingCopy().BorderWidth, 100);
}

// While a number is being retyped the box is empty for a moment, and that must not be taken for 0.
TEST_F(OptionsDialogTest, SpinEditThatHoldsNoNumberChangesNothing)
{
    open(kSomeSettings);
    QSpinBox *spin = control<QSpinBox>("BevelWidth");
    spin->setFocus();
    spin->selectAll();
    // With the text selected, one key empties the box.
    QTest::keyClick(spin, Qt::Key_Backspace);
    EXPECT_EQ(spin->text(), "");
    EXPECT_EQ(m_dialog->workingCopy().BevelWidth, 5);
    EXPECT_EQ(m_dialog->sample()->bevelWidth(), 5);
    QTest::keyClicks(spin, "7");
    EXPECT_EQ(m_dialog->workingCopy().BevelWidth, 7);
    EXPECT_EQ(m_dialog->sample()->bevelWidth(), 7);
    // 31: the border of 5 counts twice and the new bevel width of 7 four times.
    EXPECT_EQ(m_dialog->sample()->fontHeight(), 69 - 10 - 28);
    // Beyond the range the box takes nothing.
    QTest::keyClicks(spin, "00");
    EXPECT_EQ(m_dialog->workingCopy().BevelWidth, 70);
    EXPECT_EQ(spin->value(), 70);
    EXPECT_TRUE(windows.errors.empty());
}

// The stored text and the shown font may differ: unknown text goes into the working copy, while
// the sample keeps its last known style.
TEST_F(OptionsDialogTest, StyleTextIsStoredAsTypedAndOnlyKnownOnesChangeTheSample)
{
    open(kSomeSettings);
    ClockPanel *sample = m_dialog->sample();
    EXPECT_TRUE(sample->textFont().bold());
    EXPECT_EQ(control<QComboBox>("FontStyle")->currentText(), "Bold");
    typeInto("FontStyle", "Fancy");
    EXPECT_EQ(m_dialog->workingCopy().FontStyle, "Fancy");
    // Still bold from the loaded settings, since "Fancy" names no style to switch to.
    EXPECT_TRUE(sample->textFont().bold());
    EXPECT_FALSE(sample->textFont().italic());
    typeInto("FontStyle", "BoldItalic");
    EXPECT_TRUE(sample->textFont().bold());
    EXPECT_TRUE(sample->textFont().italic());
    // Remembered to show that, unlike a font name, a style leaves the height alone.
    const int height = sample->fontHeight();
    typeInto("FontStyle", "Regular");
    EXPECT_FALSE(sample->textFont().bold());
    EXPECT_EQ(sample->fontHeight(), height) << "a style change keeps the height";
}

// Tries the limit through both ways in, typing and the file dialog. A refusal must leave the edit
// and the working copy on the last accepted name and report once.
TEST_F(OptionsDialogTest, WaveFileNameLongerThanOneHundredCharactersIsRefused)
{
    open(kSomeSettings);
    QLineEdit *edit = control<QLineEdit>("WaveFileName");
    // 1 + 95 + 4 characters make exactly 100, the longest name that is accepted.
    const QString hundred = QStringLiteral("/") + QString(95, QLatin1Char('w')) + QStringLiteral(".wav");
    edit->clear();
    QTest::keyClicks(edit, hundred);
    EXPECT_EQ(m_dialog->workingCopy().WaveFile, hundred.toStdString());
    EXPECT_TRUE(windows.errors.empty());
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), hundred);
    EXPECT_EQ(m_dialog->workingCopy().WaveFile, hundred.toStdString());
    // Exactly one message: putting the old text back into the edit must not cause a second one.
    ASSERT_EQ(windows.errors.size(), 1u);
    EXPECT_NE(windows.errors[0].find("at most 100 characters"), std::string::npos) << windows.errors[0];
    // Chosen with the file dialog: refused the same way, the edit keeps its text.
    emit m_dialog->openDialog()->fileSelected(QStringLiteral("/") + QString(120, QLatin1Char('y')));
    EXPECT_EQ(edit->text(), hundred);
    EXPECT_EQ(windows.errors.size(), 2u);
    // A name that fits is still accepted after the refusals.
    emit m_dialog->openDialog()->fileSelected(QStringLiteral("/sounds/bell.wav"));
    EXPECT_EQ(m_dialog->workingCopy().WaveFile, "/sounds/bell.wav");
}

TEST_F(OptionsDialogTest, FileDialogOffersTheSoundFormatsAndItsHelp)
{
    open();
    QFileDialog *files = m_dialog->openDialog();
    const QStringList filters = files->nameFilters();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters[0], "Wav Files (*.wav)");
    EXPECT_TRUE(filters[1].startsWith("All sound files (")) << filters[1].toStdString();
    // A sample of the formats, not the whole list, so further ones may be added.
    for (const char *ext : {"*.wav", "*.flac", "*.ogg", "*.aiff"})
        EXPECT_TRUE(filters[1].contains(QLatin1String(ext))) << ext;
    EXPECT_EQ(filters[2], "All files (*)");
    EXPECT_TRUE(files->testOption(QFileDialog::DontUseNativeDialog));
    // The edit is one of Qt's own widgets inside the file dialog, so asking from there shows that
    // F1 help would find 7 with the focus in it.
    EXPECT_EQ(HelpContext::nearest(files->findChild<QLineEdit *>()), 7);
    bool help = false;
    // Found by its text, because the button is looked up without an object name; contains() also
    // allows for a shortcut mark in it.
    for (QPushButton *b : files->findChildren<QPushButton *>())
        help |= b->text().contains("Help");
    EXPECT_TRUE(help);
}

// Uses one colour dialog for three buttons, first cancelled and then accepted. Settings hold a
// colour as blue, green, red from the high byte down, so QColor(0x30, 0x80, 0xC0) is stored as
// 0xC08030.
TEST_F(OptionsDialogTest, ColourChoiceTakesTheColourAndKeepsTheCustomColoursFile)
{
    // A key that is not a colour, a value that cannot be read and a good one, to show what becomes
    // of each when the file is rewritten.
    m_folder.write(kCustomColorsFileName, "Keep=me\nColorB=zz\nColorC=FF00\n");
    open("[Display]\nDigital=False\n");
    QColorDialog *colors = m_dialog->colorDialog();
    EXPECT_TRUE(colors->testOption(QColorDialog::DontUseNativeDialog));
    EXPECT_EQ(HelpContext::nearest(colors->findChild<QLineEdit *>()), 16);

    // Cancelled: nothing changes and the file is not written.
    click("Button1");
    ASSERT_TRUE(colors->isVisible());
    // Slots count from A = 0, so C is 2. FF00 has only the middle byte set, which is green.
    EXPECT_EQ(QColorDialog::customColor(2), QColor(0, 0xFF, 0)) << "loaded from the file";
    colors->setCurrentColor(Qt::red);
    colors->reject();
    // 16777215 is 0xFFFFFF, the white face from before the dialog was opened.
    EXPECT_EQ(m_dialog->workingCopy().FaceColor, 16777215);
    EXPECT_EQ(m_folder.read(kCustomColorsFileName), "Keep=me\nColorB=zz\nColorC=FF00\n");

    // Chosen: the face and the file; a colour added to slot D is written, the empty slots stay empty.
    click("Button1");
    colors->setCurrentColor(QColor(0x30, 0x80, 0xC0));
    // Custom colours belong to the QColorDialog class and not to one dialog, hence the static
    // call. Index 3 is slot D.
    QColorDialog::setCustomColor(3, QColor(0x11, 0x22, 0x33));
    colors->accept();
    EXPECT_EQ(m_dialog->workingCopy().FaceColor, 0xC08030);
    EXPECT_EQ(m_dialog->sampleClock()->faceColor(), 0xC08030);
    // Lines already in the file keep their place, and missing slots are added behind them in
    // order. The unreadable B becomes the empty mark FFFFFFFF, C keeps its short form, and D is
    // written with red in the lowest byte.
    std::string expected = "Keep=me\nColorB=FFFFFFFF\nColorC=FF00\nColorA=FFFFFFFF\nColorD=332211\n";
    for (char slot = 'E'; slot <= 'P'; ++slot)
        expected += std::string("Color") + slot + "=FFFFFFFF\n";
    EXPECT_EQ(m_folder.read(kCustomColorsFileName), expected);

    // Font / Hands and Background reach the sample panel and the sample clock.
    click("FontColorBtn");
    colors->setCurrentColor(QColor(1, 2, 3));
    colors->accept();
    click("BackColorBtn");
    colors->setCurrentColor(QColor(4, 5, 6));
    colors->accept();
    // One setting feeds four places: the hands, the ticks, the sample's text and the working copy.
    EXPECT_EQ(m_dialog->workingCopy().FontColor, 0x030201);
    EXPECT_EQ(m_dialog->sampleClock()->handsColor(), 0x030201);
    EXPECT_EQ(m_dialog->sampleClock()->tickColor(), 0x030201);
    EXPECT_EQ(m_dialog->sample()->fontColor(), QColor(1, 2, 3));
    EXPECT_EQ(m_dialog->workingCopy().DisplayColor, 0x060504);
    EXPECT_EQ(m_dialog->sampleClock()->backColor(), 0x060504);
    EXPECT_EQ(m_dialog->sample()->color(), QColor(4, 5, 6));
    // Nothing of it reached the main window before OK.
    EXPECT_EQ(m_main->analogClock()->faceColor(), 16777215);
}

TEST_F(OptionsDialogTest, CustomColoursThatCannotBeSavedAreReported)
{
    // A folder where the file should be: it can be neither read nor replaced.
    std::filesystem::create_directory(m_folder.file(kCustomColorsFileName));
    open();
    click("FontColorBtn");
    m_dialog->colorDialog()->accept();
    // Exactly one: failing to read the file when the dialog opens is not reported, only failing to
    // save it.
    ASSERT_EQ(windows.errors.size(), 1u);
    EXPECT_NE(windows.errors[0].find("could not be saved"), std::string::npos) << windows.errors[0];
}

// The key and its on/off switch are edited in the dialog alone. Both must reach the application
// together with OK.
TEST_F(OptionsDialogTest, HotKeyChooserShowsTheStoredKeyAndOkStoresIt)
{
    open("[Voice]\nUseHotKey=True\nHotKey=1136\n");
    auto *key = control<TMacroKeyComboBox>("MacroKeyComboBox1");
    EXPECT_EQ(key->keyCode(), 1136);
    EXPECT_EQ(key->keyText(), "Shift+F1");
    EXPECT_TRUE(key->isEnabled());
    // Off and on again: the chooser is enabled only while the box is checked, and the pair of
    // clicks leaves the switch as it was stored.
    click("CheckBox2");
    EXPECT_FALSE(key->isEnabled());
    click("CheckBox2");
    EXPECT_TRUE(key->isEnabled());
    key->setKeyCode(852);
    // Nothing reaches the hot key before OK.
    EXPECT_EQ(m_app->hotKey(), (HotKeySettings{true, 1136}));
    click("OKBtn");
    ASSERT_TRUE(closed());
    EXPECT_EQ(m_app->hotKey(), (HotKeySettings{true, 852}));
    EXPECT_NE(m_folder.read("Horavox.ini").find("HotKey=852"), std::string::npos);
}

TEST_F(OptionsDialogTest, KeyTheEngineDoesNotAcceptLeavesTheChooserEmptyAndOkStoresNoKey)
{
    // A plain letter is no hot key: it would be taken away from typing.
    open("[Voice]\nUseHotKey=True\nHotKey=65\n");
    auto *key = control<TMacroKeyComboBox>("MacroKeyComboBox1");
    // A code that is not accepted appears as 0 with no text, and OK then stores what the chooser
    // holds, so the 65 is lost while the switch stays on.
    EXPECT_EQ(key->keyCode(), 0);
    EXPECT_EQ(key->keyText(), "");
    click("OKBtn");
    ASSERT_TRUE(closed());
    EXPECT_EQ(m_app->hotKey(), (HotKeySettings{true, 0}));
}

TEST_F(OptionsDialogTest, WithoutXTheHotKeyAndTitleBarGroupsSaySo)
{
    // Set before open(), because the dialog is built against the services as they are then.
    fakes.macros.available = false;
    open();
    for (const char *note : {"HotKeyNeedsX11", "TitleBarNeedsX11"}) {
        QLabel *label = control<QLabel>(note);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().contains("X11")) << note;
    }
}

TEST_F(OptionsDialogTest, DesignNamesHintsAndHelpContexts)
{
    TOption &dialog = open();
    EXPECT_EQ(dialog.windowTitle(), "Program Options");
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog.parentWidget(), m_main.get());
    struct Row
    {
        const char *name;
        const char *hint;
        int help;
    };
    const Row rows[] = {{"PlayVoice", "Announce the time at given interval", 1},
                        {"PlayWave", "Play the selected wave file at the above intervals", 4},
                        {"WaveFileName", "WAVE file to be played at above interval", 5},
                        {"Button2", "Choose the WAVE file to be played", 5},
                        {"BeforeBtn", "Play selected WAVE file before voice", 6},
                        {"AfterBtn", "Play selected WAVE file after voice", 6},
                        {"FontName", "Font Name", 9},
                        {"FontStyle", "Font Style", 9},
                        {"BevelOutside", "Clock face outside style", 10},
                        {"BevelInside", "Clock face inner style", 11},
                        {"BevelWidth", "Clock face outside border width", 12},
                        {"BorderWidth", "Clock face inside border width", 13},
                        {"Sample", "Sample Clock face", 14},
                        {"FontColorBtn", "", 15},
                        {"StayOnTop", "Keep Hora Vox on Top of all windows", 18},
                        {"AutoStart", "Start Alarms when Hora Vox is launched", 19},
                        {"ShowSec", "Display seconds on display and title bar", 20},
                        {"AllShowHints", "Turn off / on Hints", 21},
                        {"TitleRes", "Display System Resources on Title Bars", 22},
                        {"TitleClock", "Display the time on Title Bars", 23},
                        {"AllWin", "Show Title Bar info on All Windows", 24},
                        {"ParentWin", "Show Title info on the Parent (Main) program windows only", 25}};
    for (const Row &row : rows) {
        QWidget *w = control<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->toolTip().toStdString(), row.hint) << row.name;
        EXPECT_EQ(HelpContext::own(w), row.help) << row.name;
    }
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(&dialog) && !w->inherits("QLineEdit") &&
            !w->inherits("QTabBar") && w->window() == &dialog) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    const int pages[] = {2, 8, 17};
    auto *tabs = control<QTabWidget>("PageControl");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HelpContext::own(tabs->widget(i)), pages[i]);
        // F1 on the page tabs (where the focus is when the dialog opens) and on the buttons beside the
        // pages gives the visible page's topic, never the main window's.
        tabs->setCurrentIndex(i);
        EXPECT_EQ(HelpContext::nearest(tabs->tabBar()), pages[i]);
        EXPECT_EQ(HelpContext::nearest(control<QWidget>("OKBtn")), pages[i]);
    }
    EXPECT_EQ(tabs->tabText(0), "Voice / Wav");
    EXPECT_EQ(tabs->tabText(1), "Display");
    EXPECT_EQ(tabs->tabText(2), "Control");
    QStringList intervals;
    QComboBox *combo = control<QComboBox>("ComboBox1");
    for (int i = 0; i < combo->count(); ++i)
        intervals << combo->itemText(i);
    EXPECT_EQ(intervals.join(","), "1,5,10,15,30,60");
    combo = control<QComboBox>("BevelOutside");
    EXPECT_EQ(combo->itemText(0) + combo->itemText(1) + combo->itemText(2), "RaisedLoweredNone");
    combo = control<QComboBox>("FontStyle");
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), "BoldItalic");
}

TEST_F(OptionsDialogTest, TabGoesThroughAPageInTheOrderOfItsTable)
{
    TOption &dialog = open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *tabs = control<QTabWidget>("PageControl");
    auto path = [&](int page, const char *first) {
        tabs->setCurrentIndex(page);
        control<QWidget>(first)->setFocus(Qt::TabFocusReason);
        QStringList names;
        for (int i = 0; i < 16; ++i) {
            QWidget *focus = QApplication::focusWidget();
            // A combo box's edit stands for its box.
            while (focus && focus->objectName().isEmpty())
                focus = focus->parentWidget();
            names << (focus ? focus->objectName() : QStringLiteral("?"));
            if (names.size() > 1 && names.back() == "OKBtn")
                break;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return names.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(
        path(0, "PlayVoice"),
        "PlayVoice ComboBox1 PlayWave WaveFileName Button2 BeforeBtn CheckBox2 MacroKeyComboBox1 SpeechBtn OKBtn");
    EXPECT_EQ(path(1, "RadioButton1"), "RadioButton1 FontName FontStyle BevelOutside BevelInside BevelWidth "
                                       "BorderWidth FontColorBtn BackColorBtn OKBtn");
    EXPECT_EQ(
        path(2, "StayOnTop"),
        "StayOnTop AutoStart ShowSec AllShowHints CheckBox1 TitleRes TitleClock AllWin LoginStart OKBtn");
}

TEST_F(OptionsDialogTest, CtrlTabTurnsThePageWhateverControlHasTheFocus)
{
    TOption &dialog = open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *tabs = control<QTabWidget>("PageControl");
    // A combo box takes Ctrl+Tab as a key of its own search unless the dialog claims it first.
    const struct {
        int page;
        const char *focus;
    } cases[] = {{0, "PlayVoice"}, {0, "ComboBox1"}, {1, "FontName"}, {1, "BevelWidth"}, {2, "AllWin"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.focus);
        tabs->setCurrentIndex(c.page);
        control<QWidget>(c.focus)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), (c.page + 1) % 3);
        tabs->setCurrentIndex(c.page);
        control<QWidget>(c.focus)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(tabs->currentIndex(), (c.page + 2) % 3);
    }
}

TEST_F(OptionsDialogTest, OpenedOnceFromTheProgramsWindowsAndItsPlaceKept)
{
    start();
    ProgramWindows programWindows(*m_app, m_main.get());
    programWindows.openOptions();
    programWindows.openOptions();
    QList<TOption *> dialogs = m_main->findChildren<TOption *>();
    ASSERT_EQ(dialogs.size(), 1);
    m_dialog = dialogs[0];
    EXPECT_TRUE(m_dialog->isVisible());
    m_dialog->move(40, 30);
    const QPoint place = m_dialog->pos();
    click("CancelBtn");
    ASSERT_TRUE(closed());
    EXPECT_NE(m_folder.read("Horavox.ini").find("[Option]"), std::string::npos);
    programWindows.openOptions();
    dialogs = m_main->findChildren<TOption *>();
    ASSERT_EQ(dialogs.size(), 1);
    m_dialog = dialogs[0];
    EXPECT_EQ(m_dialog->pos(), place);
}

} // namespace
