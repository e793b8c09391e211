// The options dialog: three pages of controls on a working copy, a sample clock that shows their look,
// the colour and file dialogs, and OK handing the copy to the application object.
#include "options/widgets/Options.h"

#include "common/EConvertError.h"
#include "controls/widgets/AnaClock.h"
#include "controls/widgets/ClockPanel.h"
#include "controls/widgets/ColorResolve.h"
#include "core/settings/SettingsFile.h"
#include "hotkey/MacroEngine.h"
#include "hotkey/widgets/HotKeyRouteNote.h"
#include "hotkey/widgets/WMacro.h"
#include "options/OptionsRules.h"
#include "options/widgets/LoginStartBoxes.h"
#include "options/widgets/SessionNotes.h"
#include "options/widgets/VoiceChoice.h"
#include "placement/widgets/Placemnt.h"
#include "platform/ErrorSink.h"
#include "platform/SoundFormats.h"
#include "platform/help/HelpContext.h"
#include "platform/help/HelpTopics.h"
#include "platform/qt/AccessibleRole.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>
#include <iterator>
#include <type_traits>

namespace {

constexpr QSize kClientSize(418, 284);
constexpr int kFontPixels = 11;
constexpr int kLayoutMargin = 6;
constexpr int kLayoutSpacing = 4;

// The setting's text is at most 100 characters; a longer name is refused as it is typed or pasted.
class WaveFileValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return OptionsWorkingCopy::waveFileFits(input.toStdString()) ? Acceptable : Invalid;
    }
};

// A control's name, hint and help context; its accessible name is its caption, else its hint.
template <typename W> W *named(W *widget, const char *name, const char *hint = nullptr, int help = 0)
{
    widget->setObjectName(QLatin1String(name));
    QString caption;
    if constexpr (std::is_base_of_v<QAbstractButton, W>)
        caption = widget->text().remove(QLatin1Char('&'));
    if (hint)
        widget->setToolTip(QString::fromLatin1(hint));
    widget->setAccessibleName(!caption.isEmpty() ? caption : QString::fromLatin1(hint ? hint : ""));
    HelpContext::set(widget, help);
    return widget;
}

QGroupBox *group(const char *caption, const char *name, QWidget *parent)
{
    auto *box = new QGroupBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel *labelFor(QWidget *control, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(control);
    control->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return label;
}

QComboBox *editableCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // No completion: typing "Bold" must not give "BoldItalic", nor "Arial" "Arial Black".
    combo->setCompleter(nullptr);
    return combo;
}

QLabel *needsX11Note(const char *name, const char *text, QWidget *parent)
{
    auto *note = new QLabel(QString::fromLatin1(text), parent);
    note->setObjectName(QLatin1String(name));
    note->setWordWrap(true);
    return note;
}

QColor slotColor(TColor slot)
{
    // A colour reference's low three bytes; an empty slot (FFFFFFFF) shows white.
    return QColor(redOf(slot), greenOf(slot), blueOf(slot));
}

TColor colorValue(const QColor &c)
{
    return rgbColor(c.red(), c.green(), c.blue());
}

} // namespace

template <typename F> void TOption::guarded(F &&handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        m_context.errors.reportError(e.what());
    }
}

TOption::TOption(const OptionsContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_copy(context.settings), m_customColors(context.customColorsFile)
{
    setObjectName(QStringLiteral("Option"));
    setWindowTitle(QStringLiteral("Program Options"));
    // A fixed single border: a title and a close button, nothing to maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    m_customBefore.fill(kNoCustomColor);
    // The design is in pixels at 96 dots per inch, in an 11-pixel font; a larger font setting grows
    // it all alike.
    const qreal scale = std::max(logicalDpiY() / 96.0, 1.0);
    QFont designFont = font();
    designFont.setPixelSize(qRound(kFontPixels * scale));
    setFont(designFont);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setAccessibleName(QStringLiteral("Pages"));
    PageControl->addTab(buildVoicePage(), QStringLiteral("Voice / Wav"));
    PageControl->addTab(buildDisplayPage(), QStringLiteral("Display"));
    PageControl->addTab(buildControlPage(), QStringLiteral("Control"));
    // F1 on the page tabs, or on a control beside the pages, gives the visible page's topic.
    const auto pageHelp = [this] { HelpContext::set(this, HelpContext::own(PageControl->currentWidget())); };
    connect(PageControl, &QTabWidget::currentChanged, this, pageHelp);
    pageHelp();
    // Each page is read as its tab when the focus enters it, so a page turned by keyboard says its name.
    for (int i = 0; i < PageControl->count(); ++i) {
        PageControl->widget(i)->setAccessibleName(PageControl->tabText(i));
        AccessibleRole::set(PageControl->widget(i), QAccessible::PageTab);
    }
    // Ctrl+Tab and Ctrl+Shift+Tab turn the page from any control: left to the pages themselves, a
    // combo box with the focus would take them as keys of its own search.
    const auto turnPage = [this](int step) {
        PageControl->setCurrentIndex((PageControl->currentIndex() + step + PageControl->count()) %
                                     PageControl->count());
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [turnPage] { turnPage(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this), &QShortcut::activated,
            this, [turnPage] { turnPage(-1); });

    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    HelpBtn = named(new QPushButton(QStringLiteral("Help"), this), "HelpBtn");
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    buildFileDialog();
    buildColorDialog();
    Placement1 = std::make_unique<TPlacement>(this, &m_context.profile, "Option");

    // The keyboard order of the tables, page by page, then the buttons.
    const QList<QWidget *> order = {PageControl,  PlayVoice,    ComboBox1,   PlayWave,     WaveFileName,
                                    Button2,      BeforeBtn,    AfterBtn,    CheckBox2,    MacroKeyComboBox1,
                                    RadioButton1, RadioButton2, FontName,    FontStyle,    BevelOutside,
                                    BevelInside,  BevelWidth,   BorderWidth, FontColorBtn, BackColorBtn,
                                    Button1,      StayOnTop,    AutoStart,   ShowSec,      AllShowHints,
                                    CheckBox1,    TitleRes,     TitleClock,  AllWin,       ParentWin,
                                    OKBtn,        CancelBtn,    HelpBtn};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The voice and quiet hours button ends the first page.
    setTabOrder(MacroKeyComboBox1, SpeechBtn);
    // The login boxes come after the Control page's own controls.
    setTabOrder(ParentWin, LoginBoxes->LoginStart);
    setTabOrder(LoginBoxes->LoginStart, LoginBoxes->LoginMinimized);

    connectHandlers();
    // A fixed size: the designed client area at 96 dpi, grown with the fonts at a higher dpi, and more
    // only where this desktop's fonts cannot fit in it.
    const QSize designed = (QSizeF(kClientSize) * scale).toSize();
    // The layouts' room between controls, as tight as the designed size needs, grown alike.
    for (QLayout *l : findChildren<QLayout *>()) {
        if (l->contentsMargins().left() > 0)
            l->setContentsMargins(QMargins(1, 1, 1, 1) * qRound(kLayoutMargin * scale));
        if (l->spacing() > 0)
            l->setSpacing(qRound(kLayoutSpacing * scale));
    }
    setFixedSize(designed.expandedTo(minimumSizeHint()));
}

TOption::~TOption()
{
    // The window's position is kept whatever closed it.
    try {
        Placement1->SavePlacement();
    } catch (const std::exception &) {
        // A placement that cannot be read is not saved; nothing to tell the user.
    }
}

QWidget *TOption::buildVoicePage()
{
    auto *page = new QWidget(this);
    HelpContext::set(page, HelpTopics::kVoicePageHelp);
    PlayVoice = named(new QCheckBox(QStringLiteral("Play &Voice"), page), "PlayVoice",
                      "Announce the time at given interval", HelpTopics::kPlayVoiceHelp);
    ComboBox1 = named(new QComboBox(page), "ComboBox1");
    for (int i = 0; i < kIntervalCount; ++i)
        ComboBox1->addItem(QString::number(*IntervalMinutesAt(i)));
    QLabel *intervals = labelFor(ComboBox1, QStringLiteral("&Minute intervals"), page);
    PlayWave = named(new QCheckBox(QStringLiteral("Play &Wave File"), page), "PlayWave",
                     "Play the selected wave file at the above intervals", HelpTopics::kPlayWaveHelp);
    WaveFileName = named(new QLineEdit(page), "WaveFileName", "WAVE file to be played at above interval",
                         HelpTopics::kWaveFileHelp);
    WaveFileName->setValidator(new WaveFileValidator(WaveFileName));
    Button2 = named(new QPushButton(QStringLiteral("&Browse"), page), "Button2",
                    "Choose the WAVE file to be played", HelpTopics::kWaveFileHelp);
    auto *when = new QWidget(page);
    BeforeBtn = named(new QRadioButton(QStringLiteral("Be&fore Voice"), when), "BeforeBtn",
                      "Play selected WAVE file before voice", HelpTopics::kBeforeAfterVoiceHelp);
    AfterBtn = named(new QRadioButton(QStringLiteral("&After Voice"), when), "AfterBtn",
                     "Play selected WAVE file after voice", HelpTopics::kBeforeAfterVoiceHelp);
    auto *whenLayout = new QHBoxLayout(when);
    whenLayout->setContentsMargins(0, 0, 0, 0);
    whenLayout->addWidget(BeforeBtn);
    whenLayout->addWidget(AfterBtn);
    whenLayout->addStretch();

    HotKeyGroup = group("Voice Hot Key", "HotKeyGroup", page);
    CheckBox2 = named(new QCheckBox(QStringLiteral("&Enabled"), HotKeyGroup), "CheckBox2");
    MacroEngine &engine = m_context.keys;
    MacroKeyComboBox1 = named(new TMacroKeyComboBox(engine, HotKeyGroup), "MacroKeyComboBox1");
    MacroKeyComboBox1->setAccessibleName(QStringLiteral("Voice Hot Key"));
    // The key's name below the check box: the longest names need the group's whole width.
    auto *hotKeyLayout = new QVBoxLayout(HotKeyGroup);
    hotKeyLayout->addWidget(CheckBox2, 0, Qt::AlignLeft);
    hotKeyLayout->addWidget(MacroKeyComboBox1);
    // On a Wayland session the route note says how the hot key works there, the X11 note included.
    if (engine.route().kind != HotKeyRoute::Kind::X11Grab)
        hotKeyLayout->addWidget(new HotKeyRouteNote(engine, HotKeyGroup));
    else if (!engine.hotKeysAvailable())
        hotKeyLayout->addWidget(needsX11Note("HotKeyNeedsX11", "Hot keys need an X11 display.", HotKeyGroup));

    auto *grid = new QGridLayout(page);
    grid->addWidget(PlayVoice, 0, 0);
    auto *intervalRow = new QHBoxLayout;
    intervalRow->addWidget(intervals);
    intervalRow->addWidget(ComboBox1);
    intervalRow->addStretch();
    grid->addLayout(intervalRow, 0, 1);
    grid->addWidget(PlayWave, 1, 0, 1, 2);
    grid->addWidget(WaveFileName, 2, 0, 1, 2);
    grid->addWidget(Button2, 2, 2);
    grid->addWidget(when, 3, 0, 1, 3);
    grid->addWidget(HotKeyGroup, 4, 0, 1, 3);
    SpeechBtn = named(new QPushButton(QStringLiteral("Spee&ch and Quiet Hours..."), page), "SpeechBtn",
                      "Choose the voice that speaks the time, and hours without announcements", 1);
    grid->addWidget(SpeechBtn, 5, 0, 1, 3, Qt::AlignLeft);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget *TOption::buildDisplayPage()
{
    auto *page = new QWidget(this);
    HelpContext::set(page, HelpTopics::kDisplayPageHelp);
    auto *kind = new QWidget(page);
    RadioButton1 = named(new QRadioButton(QStringLiteral("Digital Clock"), kind), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Analog Clock"), kind), "RadioButton2");
    auto *kindLayout = new QHBoxLayout(kind);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->addWidget(RadioButton1);
    kindLayout->addWidget(RadioButton2);
    kindLayout->addStretch();

    FontName = named(editableCombo(page), "FontName", "Font Name", HelpTopics::kFontHelp);
    FontNameLabel = labelFor(FontName, QStringLiteral("Name"), page);
    FontStyle = named(editableCombo(page), "FontStyle", "Font Style", HelpTopics::kFontHelp);
    FontStyleLabel = labelFor(FontStyle, QStringLiteral("Style"), page);
    auto *display = new QLabel(QStringLiteral("Display"), page);
    auto *line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    BevelOutside =
        named(editableCombo(page), "BevelOutside", "Clock face outside style", HelpTopics::kBevelOutsideHelp);
    QLabel *outside = labelFor(BevelOutside, QStringLiteral("Outside"), page);
    BevelWidth = named(new QSpinBox(page), "BevelWidth", "Clock face outside border width",
                       HelpTopics::kBevelWidthHelp);
    BevelWidth->setRange(0, 100);
    BevelInside =
        named(editableCombo(page), "BevelInside", "Clock face inner style", HelpTopics::kBevelInsideHelp);
    QLabel *inside = labelFor(BevelInside, QStringLiteral("Inside"), page);
    BorderWidth = named(new QSpinBox(page), "BorderWidth", "Clock face inside border width",
                        HelpTopics::kBorderWidthHelp);
    BorderWidth->setRange(0, 100);
    for (QComboBox *bevel : {BevelOutside, BevelInside})
        bevel->setMinimumContentsLength(8);

    Sample = named(new ClockPanel(page), "Sample", "Sample Clock face", HelpTopics::kSampleHelp);
    Sample->setFixedSize(kSampleWidth, kSampleHeight);
    Sample->setText(QStringLiteral("12:12 PM"));
    AnalogClock1 = new TAnalogClock(Sample, m_context.clock);
    AnalogClock1->setObjectName(QStringLiteral("AnalogClock1"));
    AnalogClock1->setToolTip(Sample->toolTip());
    AnalogClock1->setGeometry(Sample->rect());
    AnalogClock1->hide();

    auto *colors = group("Colors", "ColorsGroup", page);
    FontColorBtn = named(new QPushButton(QStringLiteral("Font / Hands"), colors), "FontColorBtn", nullptr,
                         HelpTopics::kColorsHelp);
    BackColorBtn = named(new QPushButton(QStringLiteral("Background"), colors), "BackColorBtn", nullptr,
                         HelpTopics::kColorsHelp);
    Button1 =
        named(new QPushButton(QStringLiteral("Face"), colors), "Button1", nullptr, HelpTopics::kColorsHelp);
    auto *colorLayout = new QVBoxLayout(colors);
    colorLayout->addWidget(FontColorBtn);
    colorLayout->addWidget(BackColorBtn);
    colorLayout->addWidget(Button1);

    auto *grid = new QGridLayout(page);
    grid->addWidget(kind, 0, 0, 1, 4);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(FontNameLabel);
    fontRow->addWidget(FontName, 1);
    fontRow->addWidget(FontStyleLabel);
    fontRow->addWidget(FontStyle);
    grid->addLayout(fontRow, 1, 0, 1, 4);
    auto *displayRow = new QHBoxLayout;
    displayRow->addWidget(display);
    displayRow->addWidget(line, 1);
    grid->addLayout(displayRow, 2, 0, 1, 3);
    grid->addWidget(outside, 3, 0);
    grid->addWidget(BevelOutside, 3, 1);
    grid->addWidget(BevelWidth, 3, 2);
    grid->addWidget(inside, 4, 0);
    grid->addWidget(BevelInside, 4, 1);
    grid->addWidget(BorderWidth, 4, 2);
    grid->addWidget(colors, 2, 3, 3, 1);
    grid->addWidget(Sample, 5, 0, 1, 4, Qt::AlignLeft);
    grid->setRowStretch(6, 1);
    return page;
}

QWidget *TOption::buildControlPage()
{
    auto *page = new QWidget(this);
    HelpContext::set(page, HelpTopics::kControlPageHelp);
    auto *program = group("Program Options", "ProgramGroup", page);
    StayOnTop = named(new QCheckBox(QStringLiteral("Stay on &Top"), program), "StayOnTop",
                      "Keep Hora Vox on Top of all windows", HelpTopics::kStayOnTopHelp);
    AutoStart = named(new QCheckBox(QStringLiteral("&Auto Start"), program), "AutoStart",
                      "Start Alarms when Hora Vox is launched", HelpTopics::kAutoStartHelp);
    ShowSec = named(new QCheckBox(QStringLiteral("&Show Seconds"), program), "ShowSec",
                    "Display seconds on display and title bar", HelpTopics::kShowSecondsHelp);
    AllShowHints = named(new QCheckBox(QStringLiteral("Show &Hints"), program), "AllShowHints",
                         "Turn off / on Hints", HelpTopics::kShowHintsHelp);
    CheckBox1 = named(new QCheckBox(QStringLiteral("&Baloon Hints"), program), "CheckBox1");
    auto *programLayout = new QVBoxLayout(program);
    programLayout->addWidget(StayOnTop);
    if (QLabel *note = SessionNotes::stayOnTop(program))
        programLayout->addWidget(note);
    for (QWidget *w : {AutoStart, ShowSec, AllShowHints, CheckBox1})
        programLayout->addWidget(w);
    programLayout->addStretch();

    MenuBarGroup = group("Menu Bar Options", "MenuBarGroup", page);
    TitleRes = named(new QCheckBox(QStringLiteral("Title Bar &Resources"), MenuBarGroup), "TitleRes",
                     "Display System Resources on Title Bars", HelpTopics::kTitleBarResourcesHelp);
    TitleClock = named(new QCheckBox(QStringLiteral("Title Bar &Clock"), MenuBarGroup), "TitleClock",
                       "Display the time on Title Bars", HelpTopics::kTitleBarClockHelp);
    auto *parentControl = group("Parent Control", "ParentControl", MenuBarGroup);
    // Without a name of its own, a group inside a group is read by the toolkit with the outer one's title.
    parentControl->setAccessibleName(QStringLiteral("Parent Control"));
    AllWin = named(new QRadioButton(QStringLiteral("All &Windows"), parentControl), "AllWin",
                   "Show Title Bar info on All Windows", HelpTopics::kTitleBarAllWindowsHelp);
    ParentWin = named(new QRadioButton(QStringLiteral("&Parent only"), parentControl), "ParentWin",
                      "Show Title info on the Parent (Main) program windows only",
                      HelpTopics::kTitleBarParentOnlyHelp);
    auto *parentLayout = new QVBoxLayout(parentControl);
    parentLayout->addWidget(AllWin);
    parentLayout->addWidget(ParentWin);
    auto *menuLayout = new QVBoxLayout(MenuBarGroup);
    menuLayout->addWidget(TitleRes);
    menuLayout->addWidget(TitleClock);
    menuLayout->addWidget(parentControl);
    if (QLabel *note = SessionNotes::titleBar(MenuBarGroup))
        menuLayout->addWidget(note);
    menuLayout->addStretch();

    // Starting at login, below the groups: their controls keep their places.
    auto folder = AutostartEntry::userFolder();
    LoginBoxes = new LoginStartBoxes(
        folder ? std::optional(AutostartEntry(*folder, QCoreApplication::applicationFilePath().toStdString()))
               : std::nullopt,
        [this](const std::string &failure) { m_context.errors.reportError(failure); }, page);

    auto *groups = new QHBoxLayout;
    groups->addWidget(program);
    groups->addWidget(MenuBarGroup, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(groups, 1);
    layout->addWidget(LoginBoxes);
    return page;
}

void TOption::buildFileDialog()
{
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setWindowModality(Qt::WindowModal);
    QStringList patterns;
    for (const std::string &ext : soundFileExtensions())
        patterns << QStringLiteral("*.") + QString::fromStdString(ext);
    OpenDialog1->setNameFilters({QStringLiteral("Wav Files (*.wav)"),
                                 QStringLiteral("All sound files (%1)").arg(patterns.join(QLatin1Char(' '))),
                                 QStringLiteral("All files (*)")});
    HelpContext::set(OpenDialog1, HelpTopics::kOpenDialogHelp);
    if (auto *box = OpenDialog1->findChild<QDialogButtonBox *>()) {
        box->addButton(QDialogButtonBox::Help);
        connect(box, &QDialogButtonBox::helpRequested, this,
                [] { HelpContext::show(HelpTopics::kOpenDialogHelp); });
    }
    connect(OpenDialog1, &QFileDialog::fileSelected, this, [this](const QString &file) {
        guarded([&] {
            if (!OptionsWorkingCopy::waveFileFits(file.toStdString()))
                refuseWaveFile();
            else
                WaveFileName->setText(file);
        });
    });
}

void TOption::buildColorDialog()
{
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);
    ColorDialog1->setWindowModality(Qt::WindowModal);
    HelpContext::set(ColorDialog1, HelpTopics::kColorDialogHelp);
    if (auto *box = ColorDialog1->findChild<QDialogButtonBox *>()) {
        box->addButton(QDialogButtonBox::Help);
        connect(box, &QDialogButtonBox::helpRequested, this,
                [] { HelpContext::show(HelpTopics::kColorDialogHelp); });
    }
    connect(ColorDialog1, &QColorDialog::colorSelected, this,
            [this](const QColor &color) { guarded([&] { colorChosen(color); }); });
}

void TOption::connectHandlers()
{
    // A check box: its setting := checked (PlayVoiceClick, PlayWaveClick, StayOnTopClick ...).
    const std::pair<QCheckBox *, bool TClockSettings::*> flags[] = {
        {PlayVoice, &TClockSettings::PlayVoice},     {PlayWave, &TClockSettings::PlayWave},
        {StayOnTop, &TClockSettings::StayOnTop},     {AutoStart, &TClockSettings::AutoStart},
        {ShowSec, &TClockSettings::ShowSec},         {AllShowHints, &TClockSettings::ShowHints},
        {CheckBox1, &TClockSettings::BHints},        {TitleRes, &TClockSettings::TitleBarRes},
        {TitleClock, &TClockSettings::TitleBarClock}};
    for (const auto &[box, field] : flags) {
        connect(box, &QCheckBox::toggled, this, [this, field = field](bool checked) {
            if (!m_filling)
                m_copy.setFlag(field, checked);
        });
    }
    // A radio button sets its code when it becomes checked.
    const std::pair<QRadioButton *, void (OptionsWorkingCopy::*)(std::int16_t)> codes[] = {
        {BeforeBtn, &OptionsWorkingCopy::setBeforeAfter},
        {AfterBtn, &OptionsWorkingCopy::setBeforeAfter},
        {AllWin, &OptionsWorkingCopy::setAllWindows},
        {ParentWin, &OptionsWorkingCopy::setAllWindows}};
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        const auto code = static_cast<std::int16_t>(i % 2 + 1);
        connect(codes[i].first, &QRadioButton::toggled, this,
                [this, set = codes[i].second, code](bool checked) {
                    if (!m_filling && checked)
                        (m_copy.*set)(code);
                });
    }
    auto text = [this](auto *control, auto signal, void (TOption::*handler)(const QString &)) {
        connect(control, signal, this, [this, handler](const QString &t) {
            if (!m_filling)
                guarded([&] { (this->*handler)(t); });
        });
    };
    text(WaveFileName, &QLineEdit::textChanged, &TOption::WaveFileNameChange);
    text(FontName, &QComboBox::editTextChanged, &TOption::FontNameChange);
    text(FontStyle, &QComboBox::editTextChanged, &TOption::FontStyleChange);
    text(BevelOutside, &QComboBox::editTextChanged, &TOption::BevelOutsideChange);
    text(BevelInside, &QComboBox::editTextChanged, &TOption::BevelInsideChange);
    text(BevelWidth, &QSpinBox::textChanged, &TOption::BevelWidthChange);
    text(BorderWidth, &QSpinBox::textChanged, &TOption::BorderWidthChange);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            ComboBox1Change(index);
    });
    connect(WaveFileName, &QLineEdit::inputRejected, this, &TOption::refuseWaveFile);
    connect(Button2, &QPushButton::clicked, this, &TOption::Button2Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TOption::CheckBox2Click);
    connect(SpeechBtn, &QPushButton::clicked, this, &TOption::SpeechBtnClick);
    connect(RadioButton1, &QRadioButton::toggled, this, [this] {
        if (!m_filling)
            RadioButton1Click();
    });
    connect(FontColorBtn, &QPushButton::clicked, this, [this] { chooseColor(ColorTarget::FontHands); });
    connect(BackColorBtn, &QPushButton::clicked, this, [this] { chooseColor(ColorTarget::Background); });
    connect(Button1, &QPushButton::clicked, this, [this] { chooseColor(ColorTarget::Face); });
    connect(OKBtn, &QPushButton::clicked, this, &TOption::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TOption::HelpBtnClick);
}

void TOption::showEvent(QShowEvent *event)
{
    // Filled once: a dialog is made for each opening, and showing it again (after a minimize) keeps
    // what the user has done.
    if (!m_shown) {
        m_shown = true;
        guarded([this] { FormShow(); });
        m_filling = false; // also when filling stopped at an error
    }
    QDialog::showEvent(event);
}

void TOption::FormShow()
{
    // The handlers of the controls filled here would only store what is already there.
    m_filling = true;
    const HotKeySettings &hotKey = m_context.hotKey;
    CheckBox2->setChecked(hotKey.UseHotKey);
    MacroKeyComboBox1->setEnabled(CheckBox2->isChecked());
    MacroKeyComboBox1->setKeyCode(hotKey.HotKey);
    Placement1->RestorePlacement();
    m_copy = OptionsWorkingCopy(m_context.settings);
    if (m_context.speech)
        m_speech = *m_context.speech;
    if (m_context.quiet)
        m_quiet = *m_context.quiet;
    const TClockSettings &s = m_copy.settings();

    RadioButton1->setChecked(s.Digital);
    RadioButton2->setChecked(!s.Digital);
    RadioButton1Click();

    PlayVoice->setChecked(s.PlayVoice);
    if (const auto index = IntervalIndexOf(s.HowOften)) {
        ComboBox1->setCurrentIndex(*index);
    } else {
        // No entry is chosen; the stored interval shows greyed in the empty box.
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setPlaceholderText(QString::number(s.HowOften));
    }
    PlayWave->setChecked(s.PlayWave);
    WaveFileName->setText(QString::fromStdString(s.WaveFile));
    if (s.BeforeAfter == 1)
        BeforeBtn->setChecked(true);
    else if (s.BeforeAfter == 2)
        AfterBtn->setChecked(true);

    PanelBevel outer = Sample->bevelOuter(), inner = Sample->bevelInner();
    if (BevelNameOf(s.BevelOuter))
        outer = static_cast<PanelBevel>(s.BevelOuter);
    if (BevelNameOf(s.BevelInner))
        inner = static_cast<PanelBevel>(s.BevelInner);
    Sample->setBevels(outer, inner);
    BevelWidth->setValue(s.BevelWidth);
    BorderWidth->setValue(s.BorderWidth);
    Sample->setFrameWidths(s.BevelWidth, s.BorderWidth);

    Sample->setFontColor(ColorToRGB(s.FontColor, palette()));
    AnalogClock1->setHandsColor(s.FontColor);
    AnalogClock1->setTickColor(s.FontColor);
    Sample->setColor(ColorToRGB(s.DisplayColor, palette()));
    AnalogClock1->setBackColor(s.DisplayColor);
    AnalogClock1->setFaceColor(s.FaceColor);

    QFont font = Sample->textFont();
    font.setFamily(QString::fromStdString(s.FontName));
    Sample->setTextFont(font);
    setSampleStyle(QString::fromStdString(s.FontStyle));

    StayOnTop->setChecked(s.StayOnTop);
    AllShowHints->setChecked(s.ShowHints);
    CheckBox1->setChecked(s.BHints);
    AutoStart->setChecked(s.AutoStart);
    ShowSec->setChecked(s.ShowSec);
    TitleRes->setChecked(s.TitleBarRes);
    TitleClock->setChecked(s.TitleBarClock);
    if (s.AllWindows == 1)
        AllWin->setChecked(true);
    else
        ParentWin->setChecked(true);

    setSampleFontHeight(sampleInnerHeight());

    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    FontName->clear();
    FontName->addItems(families);
    FontStyle->clear();
    FontStyle->addItems({QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic"),
                         QStringLiteral("BoldItalic")});
    font = Sample->textFont();
    FontStyle->setEditText(QString::fromStdString(FontStyleNameOf(font.bold(), font.italic())));
    FontName->setEditText(font.family());
    const QStringList bevels = {QStringLiteral("Raised"), QStringLiteral("Lowered"), QStringLiteral("None")};
    BevelOutside->clear();
    BevelOutside->addItems(bevels);
    BevelOutside->setEditText(QString::fromStdString(*BevelNameOf(static_cast<std::int16_t>(outer))));
    BevelInside->clear();
    BevelInside->addItems(bevels);
    BevelInside->setEditText(QString::fromStdString(*BevelNameOf(static_cast<std::int16_t>(inner))));
    m_filling = false;
}

void TOption::ComboBox1Change(int index)
{
    m_copy.chooseInterval(index);
}

void TOption::WaveFileNameChange(const QString &text)
{
    if (!m_copy.setWaveFile(text.toStdString()))
        refuseWaveFile();
}

void TOption::refuseWaveFile()
{
    m_context.errors.reportError("A wave file name can be at most " + std::to_string(kWaveFileChars) +
                                 " characters long; the longer name is not taken, and the clock keeps " +
                                 (m_copy.settings().WaveFile.empty()
                                      ? std::string("no wave file")
                                      : "\"" + m_copy.settings().WaveFile + "\"") +
                                 ".");
}

void TOption::Button2Click()
{
    // In the folder of the present file, else the home folder.
    const QFileInfo current(WaveFileName->text());
    OpenDialog1->setDirectory(!WaveFileName->text().isEmpty() && current.dir().exists() ? current.dir()
                                                                                        : QDir::home());
    OpenDialog1->open();
}

void TOption::CheckBox2Click(bool checked)
{
    MacroKeyComboBox1->setEnabled(checked);
}

void TOption::SpeechBtnClick()
{
    auto *dialog = new TVoiceChoice(VoiceChoiceContext{m_context.speechService, m_speech, m_quiet}, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_speech = dialog->speechSettings();
        m_quiet = dialog->quietHours();
    });
    dialog->open();
}

void TOption::RadioButton1Click()
{
    const bool digital = RadioButton1->isChecked();
    const DisplayKindState state = DisplayKindOf(digital);
    AnalogClock1->setVisible(state.analogVisible);
    Button1->setEnabled(state.faceEnabled);
    m_copy.setDigital(digital);
    for (QWidget *w : {static_cast<QWidget *>(FontName), static_cast<QWidget *>(FontNameLabel),
                       static_cast<QWidget *>(FontStyle), static_cast<QWidget *>(FontStyleLabel)})
        w->setEnabled(state.fontEnabled);
}

void TOption::setSampleStyle(const QString &styleText)
{
    if (const auto style = FontStyleOf(styleText.toStdString())) {
        QFont font = Sample->textFont();
        font.setBold(style->bold);
        font.setItalic(style->italic);
        Sample->setTextFont(font);
    }
}

void TOption::setSampleFontHeight(int height)
{
    // Passed on as it is: a negative room gives a font too big for the sample, and the sample shows
    // what of it fits.
    Sample->setFontHeight(height);
}

int TOption::sampleInnerHeight() const
{
    return SampleInnerHeight(Sample->height(), Sample->borderWidth(), Sample->bevelWidth(),
                             static_cast<std::int16_t>(Sample->bevelOuter()),
                             static_cast<std::int16_t>(Sample->bevelInner()));
}

void TOption::FontNameChange(const QString &text)
{
    QFont font = Sample->textFont();
    font.setFamily(text);
    Sample->setTextFont(font);
    m_copy.setFontName(text.toStdString(), FontStyle->currentText().toStdString());
    setSampleStyle(QString::fromStdString(m_copy.settings().FontStyle));
    setSampleFontHeight(Sample->height() - kFontNameHeightMargin);
}

void TOption::FontStyleChange(const QString &text)
{
    m_copy.setFontStyle(text.toStdString());
    setSampleStyle(QString::fromStdString(m_copy.settings().FontStyle));
}

void TOption::BevelOutsideChange(const QString &text)
{
    if (const auto code = m_copy.setBevelOuter(text.toStdString()))
        Sample->setBevels(static_cast<PanelBevel>(*code), Sample->bevelInner());
    setSampleFontHeight(sampleInnerHeight());
}

void TOption::BevelInsideChange(const QString &text)
{
    if (const auto code = m_copy.setBevelInner(text.toStdString()))
        Sample->setBevels(Sample->bevelOuter(), static_cast<PanelBevel>(*code));
    setSampleFontHeight(sampleInnerHeight());
}

std::optional<int> TOption::spinValue(const QString &text)
{
    const auto value = WholeNumberOf(text.toStdString());
    if (!value)
        m_context.errors.reportError(EConvertError::notInteger(text.toStdString()).what());
    return value;
}

void TOption::BevelWidthChange(const QString &text)
{
    if (const auto value = spinValue(text)) {
        Sample->setFrameWidths(*value, Sample->borderWidth());
        m_copy.setBevelWidth(static_cast<std::int16_t>(*value));
        setSampleFontHeight(sampleInnerHeight());
    }
}

void TOption::BorderWidthChange(const QString &text)
{
    if (const auto value = spinValue(text)) {
        Sample->setFrameWidths(Sample->bevelWidth(), *value);
        m_copy.setBorderWidth(static_cast<std::int16_t>(*value));
        setSampleFontHeight(sampleInnerHeight());
    }
}

void TOption::chooseColor(ColorTarget target)
{
    m_colorTarget = target;
    // Empty slots when there is no file: the dialog shows them white, as it shows unused slots.
    m_customBefore = m_customColors.load();
    for (std::size_t i = 0; i < kCustomColorCount; ++i)
        QColorDialog::setCustomColor(static_cast<int>(i), slotColor(m_customBefore[i]));
    QColor initial;
    switch (target) {
    case ColorTarget::FontHands:
        initial = Sample->fontColor();
        break;
    case ColorTarget::Background:
        initial = Sample->color();
        break;
    case ColorTarget::Face:
        initial = ColorToRGB(AnalogClock1->faceColor(), palette());
        break;
    }
    ColorDialog1->setCurrentColor(initial);
    ColorDialog1->open();
}

void TOption::colorChosen(const QColor &color)
{
    const TColor c = colorValue(color);
    switch (m_colorTarget) {
    case ColorTarget::FontHands:
        AnalogClock1->setHandsColor(c);
        AnalogClock1->setTickColor(c);
        Sample->setFontColor(color);
        m_copy.setFontColor(c);
        break;
    case ColorTarget::Background:
        Sample->setColor(color);
        AnalogClock1->setBackColor(c);
        m_copy.setDisplayColor(c);
        break;
    case ColorTarget::Face:
        AnalogClock1->setFaceColor(c);
        m_copy.setFaceColor(c);
        break;
    }
    CustomColorSlots shown;
    for (std::size_t i = 0; i < kCustomColorCount; ++i)
        shown[i] = colorValue(QColorDialog::customColor(static_cast<int>(i)));
    const std::string error = m_customColors.save(MergeDialogColors(m_customBefore, shown));
    if (!error.empty())
        m_context.errors.reportError(error);
}

void TOption::OKBtnClick()
{
    const TClockSettings settings = m_copy.settings();
    const HotKeySettings hotKey{CheckBox2->isChecked(), MacroKeyComboBox1->keyCode()};
    // Kept here: the dialog may be gone once it has closed.
    const auto apply = m_context.apply;
    const auto applyVoice = m_context.applyVoice;
    const SpeechSettings speech = m_speech;
    const QuietHours quiet = m_quiet;
    ErrorSink &errors = m_context.errors;
    // Closed first, so that an error of the save that follows is shown over the main window.
    accept();
    try {
        if (applyVoice)
            applyVoice(speech, quiet);
        apply(settings, hotKey);
    } catch (const std::exception &e) {
        errors.reportError(e.what());
    }
}

void TOption::HelpBtnClick()
{
    HelpContext::show(HelpContext::own(PageControl->currentWidget()));
}
