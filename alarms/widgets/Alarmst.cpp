// TAlarmSet: builds the "Alarm Setup" controls at their designed places, hands every edit, key and
// click to the editor's rules and shows what the rules changed.
#include "alarms/widgets/Alarmst.h"

#include "alarms/AlarmTable.h"
#include "alarms/widgets/SpinEdit.h"
#include "common/Contrast.h"
#include "controls/widgets/ColorResolve.h"
#include "controls/widgets/SpinButton.h"
#include "controls/widgets/ValueLabel.h"
#include "placement/widgets/Placemnt.h"
#include "platform/ErrorSink.h"
#include "platform/SoundFormats.h"
#include "platform/help/HelpContext.h"
#include "platform/help/HelpTopics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace {

constexpr int kDesignWidth = 519, kDesignHeight = 324;
constexpr int kDesignDpi = 96;
constexpr int kListRowHeight = 13; // the alarm list's item height

QString qs(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// AlarmText holds 100 bytes of UTF-8, whatever number of characters they make.
class ByteLimit : public QValidator
{
public:
    ByteLimit(const AlarmEditor &editor, QObject *parent) : QValidator(parent), m_editor(editor) {}
    State validate(QString &input, int &) const override
    {
        return m_editor.acceptsText(utf8(input)) ? Acceptable : Invalid;
    }

private:
    const AlarmEditor &m_editor;
};

// The note on the wave button, drawn so it looks the same in every style.
QIcon noteIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.6));
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(QRectF(2.5, 10.5, 4.5, 3.5));
    p.drawEllipse(QRectF(9.5, 9, 4.5, 3.5));
    p.drawLine(QPointF(6.8, 12), QPointF(6.8, 3));
    p.drawLine(QPointF(13.8, 10.5), QPointF(13.8, 1.5));
    p.drawLine(QPointF(6.8, 3), QPointF(13.8, 1.5));
    return QIcon(pixmap);
}

// The check mark of the OK button.
QIcon checkMarkIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF mark[] = {{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}};
    p.drawPolyline(mark, 3);
    return QIcon(pixmap);
}

QFrame *bevel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return f;
}

QLineEdit *flatEdit(QWidget *parent, const char *name, const char *text)
{
    auto *e = new QLineEdit(QLatin1String(text), parent);
    e->setObjectName(QLatin1String(name));
    e->setFrame(false);
    e->setMaxLength(2);
    // The parts are designed to fit their digits: the edit's own margin of 2 pixels a side would cut
    // them (at a larger font's rounding too), so the text takes the whole field.
    e->setTextMargins(-2, 0, -2, 0);
    return e;
}

// A separator between the parts of a time or a date, on the parts' background.
QLabel *separator(QWidget *parent, const char *name, const char *text)
{
    auto *l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setBackgroundRole(QPalette::Base);
    l->setAutoFillBackground(true);
    return l;
}

// A label as wide as its text, at least as wide as designed.
void autoSize(QLabel *label, QRect place)
{
    place.setWidth(std::max(place.width(), label->sizeHint().width()));
    place.setHeight(std::max(place.height(), label->fontMetrics().height()));
    label->setGeometry(place);
}

QLabel *label(QWidget *parent, const char *name, const char *text, QRect place)
{
    auto *l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(name));
    autoSize(l, place);
    return l;
}

// Caption, hint, help context and the name a screen reader says.
template <typename W> W *described(W *w, const QString &caption, const QString &hint, int help)
{
    if (!hint.isEmpty())
        w->setToolTip(hint);
    w->setAccessibleName(caption.isEmpty() ? hint : withoutMnemonic(caption));
    if (help)
        HelpContext::set(w, help);
    return w;
}

// A check box, radio button or push button with its caption, hint, help context and place.
template <typename W>
W *captioned(QWidget *parent, const char *name, const char *caption, const char *hint, int help, QRect place)
{
    auto *w =
        described(new W(QLatin1String(caption), parent), QLatin1String(caption), QLatin1String(hint), help);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(place);
    return w;
}

// A drop-down list of fixed items; it has no hint, so a screen reader is given its own name for it.
QComboBox *dropDown(QWidget *parent, const char *name, const QStringList &items, const char *spokenName,
                    int help, QRect place)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setEditable(false);
    c->setAccessibleName(QLatin1String(spokenName));
    HelpContext::set(c, help);
    c->setGeometry(place);
    return c;
}

const QStringList kWeekdays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace

TAlarmSet::TAlarmSet(const AlarmSetContext &context, QWidget *parent)
    : QDialog(parent), m_profile(context.profile), m_errors(context.errors),
      m_editor(context.table, context.clock, *this, context.file)
{
    setObjectName(QStringLiteral("AlarmSet"));
    setWindowTitle(QStringLiteral("Alarm Setup"));
    // A fixed border: a title bar with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    HelpContext::set(this, HelpTopics::kAlarmSetupHelp);
    // The design is in pixels at 96 dots per inch; a larger font setting grows it all alike.
    m_scale = std::max(1.0, logicalDpiY() / double(kDesignDpi));
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(qRound(11 * m_scale));
    setFont(bold);
    setFixedSize(design(0, 0, kDesignWidth, kDesignHeight).size());
    setSizeGripEnabled(false);

    buildUpperPanel();
    buildKindRows();
    buildButtonsAndList();
    connectControls();
    setTabOrderAsDesigned();
    m_placement = std::make_unique<TPlacement>(this, &m_profile, "AlarmSet");
    AlarmText->setFocus();
}

TAlarmSet::~TAlarmSet()
{
    // Questions and file choosers still open go first, without answering: their answers would act
    // on a dialog that is going away.
    for (QDialog *child : findChildren<QDialog *>(Qt::FindDirectChildrenOnly)) {
        child->disconnect(this);
        delete child;
    }
    if (!m_placementWritten) {
        // Freed without closing (the program ends with the dialog open): the position is kept all the same.
        try {
            m_placement->SavePlacement();
        } catch (const EAbort &) {
        }
    }
}

QRect TAlarmSet::design(int x, int y, int w, int h) const
{
    const auto s = [this](int v) { return qRound(v * m_scale); };
    return QRect(s(x), s(y), s(x + w) - s(x), s(y + h) - s(y));
}

void TAlarmSet::buildUpperPanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(design(9, 8, 424, 197));

    Active = captioned<QCheckBox>(Panel1, "Active", "A&ctive", "Activate this alarm",
                                  HelpTopics::kAlarmActiveHelp, design(9, 3, 63, 17));
    StartMin = captioned<QCheckBox>(Panel1, "StartMin", "Run &Minimized", "Run program in Minimized state",
                                    HelpTopics::kRunMinimizedHelp, design(75, 3, 117, 17));
    Button1 = captioned<QPushButton>(Panel1, "Button1", "&Browse", "Browse program file names",
                                     HelpTopics::kAlarmBrowseHelp, design(8, 24, 62, 25));
    Button1->setFocusPolicy(Qt::ClickFocus); // not a tab stop; Alt+B reaches it
    Button1->setAutoDefault(false);
    AlarmText = described(new QLineEdit(Panel1), {}, "File Name / Message / Program Command",
                          HelpTopics::kAlarmTextHelp);
    AlarmText->setObjectName(QStringLiteral("AlarmText"));
    AlarmText->setGeometry(design(76, 25, 338, 20));
    AlarmText->setMaxLength(100);
    AlarmText->setValidator(new ByteLimit(m_editor, AlarmText));

    SpeedButton1 = described(new QToolButton(Panel1), {}, "Choose Wave file", 0);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(design(9, 53, 25, 25));
    SpeedButton1->setIcon(noteIcon());
    SpeedButton1->setIconSize(design(0, 0, 16, 16).size());
    // A tab stop here, unlike the old speed button, so that the wave can be chosen from the keyboard.
    SpeedButton1->setFocusPolicy(Qt::StrongFocus);
    Bevel5 = bevel(Panel1, "Bevel5");
    Bevel5->setGeometry(design(39, 53, 96, 25));
    AlarmWav = new QLabel(Panel1);
    AlarmWav->setObjectName(QStringLiteral("AlarmWav"));
    AlarmWav->setGeometry(design(42, 58, 90, 16));
    QFont plain = font();
    plain.setBold(false);
    AlarmWav->setFont(plain);
    ValueLabel::set(AlarmWav, QStringLiteral("Wave file"));

    // The start and the stop time: hour, separator, minutes, AM/PM and their spin button.
    buildTimeFields({STimeHour, Edit2, STimeMin, STimeAP, STimeCtrl},
                    {"STimeHour", "Edit2", "STimeMin", "STimeAP", "STimeCtrl"}, {176, 192, 196, 217, 241},
                    {17, 5, 21, 23, 15}, "Start time");
    Label2 = label(Panel1, "Label2", "St&art", design(139, 58, 28, 13));
    Label2->setBuddy(STimeHour);
    Bevel1 = bevel(Panel1, "Bevel1");
    Bevel1->setGeometry(design(174, 56, 83, 18));
    Bevel1->lower();

    CTimeActive = captioned<QCheckBox>(Panel1, "CTimeActive", "Sto&p", "Set a stopping time",
                                       HelpTopics::kStartStopTimeHelp, design(280, 58, 50, 17));
    Bevel2 = bevel(Panel1, "Bevel2");
    Bevel2->setGeometry(design(332, 56, 84, 18));
    buildTimeFields({CTimeHour, Edit3, CtimeMin, CTimeAP, CTimeCtrl},
                    {"CTimeHour", "Edit3", "CtimeMin", "CTimeAP", "CTimeCtrl"}, {335, 352, 357, 379, 399},
                    {17, 5, 22, 20, 15}, "Stop time");
    // The parts say which part they are to a screen reader.
    for (auto [edit, part] : {std::pair{STimeHour, "hour"},
                              {STimeMin, "minutes"},
                              {STimeAP, "AM or PM"},
                              {CTimeHour, "hour"},
                              {CtimeMin, "minutes"},
                              {CTimeAP, "AM or PM"}})
        edit->setAccessibleDescription(QLatin1String(part));

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Panel2->setGeometry(design(8, 82, 408, 4));
}

void TAlarmSet::buildTimeFields(TimeFields f, const std::array<const char *, 5> &names,
                                const std::array<int, 5> &x, const std::array<int, 5> &width,
                                const char *hint)
{
    const auto place = [&](QWidget *w, int i) {
        w->setObjectName(QLatin1String(names[static_cast<std::size_t>(i)]));
        w->setGeometry(
            design(x[static_cast<std::size_t>(i)], 57, width[static_cast<std::size_t>(i)], i == 4 ? 16 : 15));
    };
    f.hour =
        described(flatEdit(Panel1, names[0], "12"), {}, QLatin1String(hint), HelpTopics::kStartStopTimeHelp);
    f.separator = separator(Panel1, names[1], ":");
    HelpContext::set(f.separator, HelpTopics::kStartStopTimeHelp);
    f.minute =
        described(flatEdit(Panel1, names[2], "00"), {}, QLatin1String(hint), HelpTopics::kStartStopTimeHelp);
    f.ampm =
        described(flatEdit(Panel1, names[3], "pm"), {}, QLatin1String(hint), HelpTopics::kStartStopTimeHelp);
    f.spin = described(new TSpinButton(Panel1), {}, QLatin1String(hint), HelpTopics::kStartStopTimeHelp);
    const std::array<QWidget *, 5> widgets = {f.hour, f.separator, f.minute, f.ampm, f.spin};
    for (int i = 0; i < 5; ++i)
        place(widgets[static_cast<std::size_t>(i)], i);
}

void TAlarmSet::buildKindRows()
{
    OnceBtn = captioned<QRadioButton>(Panel1, "OnceBtn", "&Once", "Set for one time only",
                                      HelpTopics::kOnceHelp, design(8, 97, 65, 17));
    Bevel4 = bevel(Panel1, "Bevel4");
    Bevel4->setGeometry(design(85, 95, 97, 18));
    AMonth = described(flatEdit(Panel1, "AMonth", "12"), {}, "Date to run alarm", HelpTopics::kOnceHelp);
    AMonth->setGeometry(design(89, 96, 20, 15));
    ASep1 = separator(Panel1, "ASep1", "/");
    ASep1->setGeometry(design(108, 96, 7, 15));
    ADay = described(flatEdit(Panel1, "ADay", "01"), {}, "Date to run alarm", HelpTopics::kOnceHelp);
    ADay->setGeometry(design(115, 96, 21, 15));
    ASep2 = separator(Panel1, "ASep2", "/");
    ASep2->setGeometry(design(134, 96, 7, 15));
    AYear = described(flatEdit(Panel1, "AYear", "95"), {}, "Date to run alarm", HelpTopics::kOnceHelp);
    AYear->setGeometry(design(141, 96, 23, 15));
    ADateCtrl = described(new TSpinButton(Panel1), {}, "Date to run alarm", HelpTopics::kOnceHelp);
    ADateCtrl->setObjectName(QStringLiteral("ADateCtrl"));
    ADateCtrl->setGeometry(design(166, 96, 15, 16));
    for (QWidget *w : std::initializer_list<QWidget *>{AMonth, ASep1, ADay, ASep2, AYear, ADateCtrl}) {
        w->setToolTip({}); // the date's hint is no tool tip
        HelpContext::set(w, HelpTopics::kOnceHelp);
    }
    for (auto [edit, part] : {std::pair{AMonth, "month"}, {ADay, "day"}, {AYear, "year"}})
        edit->setAccessibleDescription(QLatin1String(part));
    ADayName = label(Panel1, "ADayName", "DayName", design(190, 97, 55, 13));
    HelpContext::set(ADayName, HelpTopics::kOnceHelp);
    TodayBtn = captioned<QPushButton>(Panel1, "TodayBtn", "&Today", "", HelpTopics::kOnceHelp,
                                      design(275, 94, 64, 22));
    TodayBtn->setAccessibleDescription(QStringLiteral("Set for today's date"));
    TodayBtn->setAutoDefault(false);

    RecursBtn = captioned<QRadioButton>(Panel1, "RecursBtn", "&Recurs", "set recurring times",
                                        HelpTopics::kRecursHelp, design(8, 123, 71, 17));
    RecursWhich = dropDown(Panel1, "RecursWhich", {"every", "1st", "2nd", "3rd", "4th", "last"},
                           "Which of the days", HelpTopics::kRecursHelp, design(86, 119, 98, 20));
    RecursDay = dropDown(Panel1, "RecursDay", kWeekdays + QStringList{"Weekday", "Weekend"}, "Recurring day",
                         HelpTopics::kRecursHelp, design(197, 119, 104, 20));

    EveryBtn = captioned<QRadioButton>(Panel1, "EveryBtn", "&Every", "Set for intervals",
                                       HelpTopics::kEveryHelp, design(8, 147, 66, 17));
    EveryMin = new SpinEdit(Panel1);
    EveryMin->setObjectName(QStringLiteral("EveryMin"));
    EveryMin->setAccessibleName(QStringLiteral("Interval"));
    HelpContext::set(EveryMin, HelpTopics::kEveryHelp);
    EveryMin->setGeometry(design(86, 143, 41, 22));
    EveryMin->edit()->setText(QStringLiteral("1"));
    EveryInterval = dropDown(Panel1, "EveryInterval", {"minutes", "hours"}, "Interval unit",
                             HelpTopics::kEveryHelp, design(137, 144, 89, 20));
    Label6 = label(Panel1, "Label6", "on", design(233, 148, 15, 13));
    EveryDay = dropDown(Panel1, "EveryDay", kWeekdays + QStringList{"Everyday", "Weekdays", "Weekends"},
                        "Interval days", HelpTopics::kEveryHelp, design(257, 144, 105, 20));

    DailyBtn = captioned<QRadioButton>(Panel1, "DailyBtn", "Dail&y", "Set a Daily alarm",
                                       HelpTopics::kDailyHelp, design(8, 173, 61, 17));
    Bevel3 = bevel(Panel1, "Bevel3");
    Bevel3->setGeometry(design(225, 169, 196, 22));
    Label3 = label(Panel1, "Label3", "Next:", design(229, 172, 31, 13));
    NextLbl = new QLabel(Panel1);
    NextLbl->setObjectName(QStringLiteral("NextLbl"));
    NextLbl->setGeometry(design(268, 172, 149, 16));
    NextLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ValueLabel::set(NextLbl, QStringLiteral("Next run"));
}

void TAlarmSet::buildButtonsAndList()
{
    const auto button = [this](const char *name, const char *caption, const char *hint, int help,
                               QRect place) {
        auto *b = captioned<QPushButton>(this, name, caption, hint, help, place);
        b->setAutoDefault(false);
        return b;
    };
    Button5 = button("Button5", "&New", "Add new alarm", HelpTopics::kNewAlarmHelp, design(435, 6, 73, 29));
    Button4 = button("Button4", "&Delete", "Delete current alarm", HelpTopics::kDeleteAlarmHelp,
                     design(435, 36, 73, 29));
    SaveAlarmBtn = button("SaveAlarmBtn", "&Save", "Save current alarm settings", HelpTopics::kSaveAlarmHelp,
                          design(435, 66, 73, 29));
    BitBtn1 = button("BitBtn1", "OK", "", 0, design(436, 147, 73, 29));
    BitBtn1->setIcon(checkMarkIcon());
    BitBtn1->setDefault(true);
    BitBtn3 = button("BitBtn3", "&Help", "", 0, design(436, 177, 73, 29));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    HelpContext::connectButton(BitBtn3);

    Label4 = label(this, "Label4", "Start time", design(10, 208, 55, 13));
    Label5 = label(this, "Label5", "Recuring", design(98, 208, 52, 13));
    Label7 = label(this, "Label7", "Alarm Text", design(283, 208, 61, 13));

    AlarmListBox = new QListWidget(this);
    AlarmListBox->setObjectName(QStringLiteral("AlarmListBox"));
    AlarmListBox->setGeometry(design(8, 222, 504, 98));
    AlarmListBox->setAccessibleName(QStringLiteral("Alarms"));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    if (!QFontInfo(courier).fixedPitch())
        courier.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // Rows of 13 pixels (scaled), so that seven alarms show in the list; the font is the largest whose
    // letters, from the top of a capital to the bottom of a descender, fit in a row (a font's own line
    // spacing can be much taller than its letters).
    const int row = qRound(kListRowHeight * m_scale);
    for (int pixels = row; pixels >= 6; --pixels) {
        courier.setPixelSize(pixels);
        AlarmListBox->setFont(courier);
        if (AlarmListBox->fontMetrics().tightBoundingRect(QStringLiteral("\u00c5gjpy|")).height() <= row)
            break;
    }
    AlarmListBox->setUniformItemSizes(true);
    AlarmListBox->setSpacing(0);
    AlarmListBox->setTextElideMode(Qt::ElideNone); // long texts scroll sideways
    AlarmListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    AlarmListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    keepDesignedBlackReadable();
}

void TAlarmSet::keepDesignedBlackReadable()
{
    // The wave label and the list are designed in black; on a dark palette black would not read, and
    // they take the palette's text colour instead.
    const QPalette own = palette();
    const auto ink = [&own](QWidget *w, QPalette::ColorRole text, QPalette::ColorRole background) {
        QPalette p = w->palette();
        p.setColor(text, readableOn(Qt::black, own.color(background), kTextContrast, {own.color(text)}));
        w->setPalette(p);
    };
    ink(AlarmWav, QPalette::WindowText, QPalette::Window);
    ink(AlarmListBox, QPalette::Text, QPalette::Base);
}

void TAlarmSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange && AlarmListBox)
        keepDesignedBlackReadable();
    QDialog::changeEvent(event);
}

void TAlarmSet::connectControls()
{
    m_fields = {AlarmText, STimeHour, STimeMin, STimeAP, CTimeHour, CtimeMin,
                CTimeAP,   AMonth,    ADay,     AYear,   EveryMin};
    for (int i = 0; i < kEditorFieldCount; ++i) {
        const auto f = static_cast<EditorField>(i);
        QLineEdit *edit = fieldEdit(f);
        connect(edit, &QLineEdit::textEdited, this,
                [this, f](const QString &text) { run([&] { m_editor.typeText(f, utf8(text)); }); });
        m_fields[static_cast<std::size_t>(i)]->installEventFilter(this);
    }
    connect(EveryMin, &SpinEdit::stepped, this, [this](int direction) {
        run([&] { m_editor.everyMinStep(direction > 0 ? AlarmEditor::Step::Up : AlarmEditor::Step::Down); });
    });
    const auto spin = [this](TSpinButton *button, AlarmEditor::SpinButton which) {
        connect(button, &TSpinButton::upClick, this,
                [this, which] { run([&] { m_editor.spinClick(which, AlarmEditor::Step::Up); }); });
        connect(button, &TSpinButton::downClick, this,
                [this, which] { run([&] { m_editor.spinClick(which, AlarmEditor::Step::Down); }); });
    };
    spin(STimeCtrl, AlarmEditor::SpinButton::STimeCtrl);
    spin(CTimeCtrl, AlarmEditor::SpinButton::CTimeCtrl);
    spin(ADateCtrl, AlarmEditor::SpinButton::ADateCtrl);

    for (auto [radio, kind] :
         {std::pair{OnceBtn, Once}, {RecursBtn, Recurs}, {EveryBtn, Every}, {DailyBtn, Daily}})
        connect(radio, &QRadioButton::clicked, this,
                [this, k = kind] { run([&] { m_editor.kindClick(k); }); });
    connect(Active, &QCheckBox::clicked, this, [this](bool on) { run([&] { m_editor.ActiveClick(on); }); });
    connect(StartMin, &QCheckBox::clicked, this,
            [this](bool on) { run([&] { m_editor.StartMinClick(on); }); });
    connect(CTimeActive, &QCheckBox::clicked, this,
            [this](bool on) { run([&] { m_editor.CTimeActiveClick(on); }); });
    connect(RecursWhich, &QComboBox::activated, this,
            [this](int i) { run([&] { m_editor.RecursWhichChange(i); }); });
    connect(RecursDay, &QComboBox::activated, this,
            [this](int i) { run([&] { m_editor.RecursDayChange(i); }); });
    connect(EveryInterval, &QComboBox::activated, this,
            [this](int i) { run([&] { m_editor.EveryIntervalChange(i); }); });
    connect(EveryDay, &QComboBox::activated, this,
            [this](int i) { run([&] { m_editor.EveryDayChange(i); }); });
    // A click, and the arrow keys in the list, show the line's alarm; the list getting the focus does
    // not (it only moves the list's cursor, and would drop a new alarm not yet saved).
    connect(AlarmListBox, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = AlarmListBox->selectedItems();
        const int row = selected.isEmpty() ? -1 : AlarmListBox->row(selected.first());
        run([&] { m_editor.AlarmListBoxClick(row); });
    });
    connect(AlarmListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        run([&] { m_editor.AlarmListBoxClick(AlarmListBox->row(item)); });
    });

    connect(Button1, &QPushButton::clicked, this, [this] { run([&] { m_editor.Button1Click(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { run([&] { m_editor.SpeedButton1Click(); }); });
    connect(TodayBtn, &QPushButton::clicked, this, [this] { run([&] { m_editor.TodayBtnClick(); }); });
    connect(SaveAlarmBtn, &QPushButton::clicked, this,
            [this] { run([&] { m_editor.SaveAlarmBtnClick(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { run([&] { m_editor.Button5Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { run([&] { m_editor.Button4Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAlarmSet::setTabOrderAsDesigned()
{
    const std::initializer_list<QWidget *> order = {
        Active,    StartMin,    AlarmText,    SpeedButton1, STimeHour, STimeMin,      STimeAP,  CTimeActive,
        CTimeHour, CtimeMin,    CTimeAP,      OnceBtn,      AMonth,    ADay,          AYear,    TodayBtn,
        RecursBtn, RecursWhich, RecursDay,    EveryBtn,     EveryMin,  EveryInterval, EveryDay, DailyBtn,
        Button5,   Button4,     SaveAlarmBtn, BitBtn1,      BitBtn3,   AlarmListBox};
    QWidget *previous = nullptr;
    for (QWidget *w : order) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QWidget *TAlarmSet::fieldWidget(EditorField field) const
{
    return m_fields[static_cast<std::size_t>(field)];
}

QLineEdit *TAlarmSet::fieldEdit(EditorField field) const
{
    return field == EditorField::EveryMin ? EveryMin->edit() : static_cast<QLineEdit *>(fieldWidget(field));
}

std::optional<EditorField> TAlarmSet::fieldOf(const QObject *object) const
{
    for (int i = 0; i < kEditorFieldCount; ++i)
        if (m_fields[static_cast<std::size_t>(i)] == object)
            return static_cast<EditorField>(i);
    return std::nullopt;
}

template <typename Rule> void TAlarmSet::run(Rule &&rule)
{
    // Changes the dialog makes while showing the rules' results are not edits of the user.
    if (m_showing)
        return;
    ++m_depth;
    try {
        rule();
    } catch (const std::exception &e) {
        m_errors.reportError(e.what());
    }
    --m_depth;
    showState();
    if (m_depth == 0) {
        // Selections come last: putting a text into a field clears its selection.
        const std::vector<EditorField> requests = std::exchange(m_selectRequests, {});
        for (EditorField f : requests) {
            QLineEdit *edit = fieldEdit(f);
            edit->selectAll();
            // Also after a mouse press that gave the field the focus has placed the cursor.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
    }
}

void TAlarmSet::showState()
{
    m_showing = true;
    const AlarmEditor::Controls &c = m_editor.shown();
    for (int i = 0; i < kEditorFieldCount; ++i) {
        const auto f = static_cast<EditorField>(i);
        QLineEdit *edit = fieldEdit(f);
        const QString text = qs(c[f]);
        if (edit->text() != text) {
            const QSignalBlocker block(edit);
            edit->setText(text);
            // A narrow field shows its text from the start, not scrolled to a cursor nobody sees.
            if (!edit->hasFocus())
                edit->setCursorPosition(0);
        }
    }
    // A long name is shortened in the middle; the tool tip has the whole path.
    AlarmWav->setText(AlarmWav->fontMetrics().elidedText(qs(c.AlarmWav), Qt::ElideMiddle, AlarmWav->width()));
    AlarmWav->setToolTip(c.AlarmWav.empty() || c.AlarmWav == "NONE" ? QString()
                                                                    : qs(m_editor.EditBuffer.WaveFile.str()));
    ADayName->setText(qs(c.ADayName));
    autoSize(ADayName, design(190, 97, 55, 13));
    NextLbl->setText(qs(c.NextLbl));
    for (auto [radio, kind] :
         {std::pair{OnceBtn, Once}, {RecursBtn, Recurs}, {EveryBtn, Every}, {DailyBtn, Daily}})
        if (c.kind == kind && !radio->isChecked())
            radio->setChecked(true);
    for (auto [combo, position] : {std::pair{RecursWhich, c.RecursWhich},
                                   {RecursDay, c.RecursDay},
                                   {EveryInterval, c.EveryInterval},
                                   {EveryDay, c.EveryDay}}) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(position);
    }
    Active->setChecked(c.Active);
    StartMin->setChecked(c.StartMin);
    CTimeActive->setChecked(c.CTimeActive);

    using G = AlarmEditor::Group;
    NextLbl->setEnabled(c.isEnabled(G::NextLbl));
    for (QWidget *w :
         std::initializer_list<QWidget *>{AMonth, ADay, AYear, ADateCtrl, ASep1, ASep2, ADayName, TodayBtn})
        w->setEnabled(c.isEnabled(G::Date));
    RecursWhich->setEnabled(c.isEnabled(G::RecursWhich));
    RecursDay->setEnabled(c.isEnabled(G::Recurs));
    for (QWidget *w : std::initializer_list<QWidget *>{EveryMin, EveryInterval, EveryDay})
        w->setEnabled(c.isEnabled(G::Every));
    for (QWidget *w : std::initializer_list<QWidget *>{CTimeHour, CtimeMin, CTimeAP, CTimeCtrl, Edit3})
        w->setEnabled(c.isEnabled(G::Stop));

    const QSignalBlocker block(AlarmListBox);
    bool same = AlarmListBox->count() == static_cast<int>(c.lines.size());
    for (int i = 0; same && i < AlarmListBox->count(); ++i)
        same = AlarmListBox->item(i)->text() == qs(c.lines[static_cast<std::size_t>(i)]);
    if (!same) {
        AlarmListBox->clear();
        const QFontMetrics metrics(AlarmListBox->font());
        const int row = qRound(kListRowHeight * m_scale);
        for (const std::string &line : c.lines) {
            auto *item = new QListWidgetItem(qs(line), AlarmListBox);
            item->setSizeHint(QSize(metrics.horizontalAdvance(item->text()) + 4, row));
        }
    }
    if (c.selectedLine >= 0 && c.selectedLine < AlarmListBox->count()) {
        AlarmListBox->setCurrentRow(c.selectedLine);
        AlarmListBox->scrollToItem(AlarmListBox->item(c.selectedLine));
    } else {
        AlarmListBox->setCurrentRow(-1);
        AlarmListBox->clearSelection();
    }
    m_showing = false;
}

void TAlarmSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    try {
        m_placement->RestorePlacement();
    } catch (const std::exception &e) {
        m_errors.reportError(e.what());
    }
    run([&] { m_editor.FormActivate(); });
}

bool TAlarmSet::eventFilter(QObject *watched, QEvent *event)
{
    const std::optional<EditorField> f = fieldOf(watched);
    if (!f)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Also when the dialog is active again: a rule may have moved the focus while a box was open.
        if (m_focusField != f) {
            const std::optional<EditorField> left = std::exchange(m_focusField, f);
            run([&] {
                if (left)
                    m_editor.exit(*left);
                m_editor.enter(*f);
            });
        }
        break;
    case QEvent::FocusOut: {
        // The focus going to another window (a box, a menu) does not leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_focusField != f)
            break;
        m_focusField.reset();
        run([&] { m_editor.exit(*f); });
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && *f != EditorField::EveryMin) {
            bool consumed = false;
            run([&] {
                consumed = m_editor.arrowKey(*f, key == Qt::Key_Up ? AlarmEditor::Step::Up
                                                                   : AlarmEditor::Step::Down);
            });
            if (consumed)
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TAlarmSet::done(int result)
{
    bool mayClose = false;
    run([&] { mayClose = m_editor.FormCloseQuery(); });
    if (!mayClose)
        return;
    writePlacement();
    QDialog::done(result);
    // The keys go back to the window the dialog came from, also when a question box closed last.
    if (QWidget *opener = parentWidget()) {
        opener->window()->activateWindow();
        opener->window()->raise();
    }
}

void TAlarmSet::writePlacement()
{
    try {
        m_placement->writePlacement();
        m_placementWritten = true;
    } catch (const EAbort &) {
        // Nothing is written and nothing is shown.
    }
}

// ---- what the rules ask of the window ----

void TAlarmSet::ask(const std::string &text, Buttons buttons, std::function<void(Answer)> then)
{
    const QMessageBox::StandardButtons choice = buttons == Buttons::YesNoCancel
                                                    ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                                    : QMessageBox::Yes | QMessageBox::No;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning!"), qs(text), choice, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [this, box, then = std::move(then)] {
        const QMessageBox::StandardButton b = box->standardButton(box->clickedButton());
        const Answer a = b == QMessageBox::Yes  ? Answer::Yes
                         : b == QMessageBox::No ? Answer::No
                                                : Answer::Cancel;
        run([&] { then(a); });
    });
    box->open();
}

void TAlarmSet::warn(const std::string &text)
{
    auto *box =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning!"), qs(text), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void TAlarmSet::showError(const std::string &text)
{
    m_errors.reportError(text);
}

QStringList TAlarmSet::programFilters()
{
    return {QStringLiteral("Executibles (*.exe)"), QStringLiteral("Batch files (*.bat)"),
            QStringLiteral("Wav Files (*.wav)"), QStringLiteral("All files (*)")};
}

QStringList TAlarmSet::waveFilters()
{
    // Names on disk may be in either case; the chooser matches them as written.
    QStringList patterns;
    for (const std::string &ext : soundFileExtensions())
        patterns << QStringLiteral("*.") + QString::fromStdString(ext)
                 << QStringLiteral("*.") + QString::fromStdString(ext).toUpper();
    return {QStringLiteral("wave files (*.wav *.WAV)"),
            QStringLiteral("Sound files (%1)").arg(patterns.join(u' ')), QStringLiteral("All files (*)")};
}

void TAlarmSet::chooseFile(FileKind kind, std::function<void(std::optional<std::string>)> then)
{
    const bool wave = kind == FileKind::Wave;
    auto *dialog = new QFileDialog(this, QStringLiteral("Open"));
    dialog->setObjectName(wave ? QStringLiteral("OpenDialog2") : QStringLiteral("OpenDialog1"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(wave ? waveFilters() : programFilters());
    // Programs here have no extension: the chooser starts with every file.
    dialog->selectNameFilter(wave ? waveFilters().first() : programFilters().last());
    // It opens where the current file is.
    const QString current =
        wave ? QString::fromStdString(m_editor.EditBuffer.WaveFile.str()) : AlarmText->text();
    const QFileInfo info(current);
    dialog->setDirectory(current.startsWith(u'/') && info.dir().exists() ? info.absolutePath()
                                                                         : QDir::homePath());
    connect(dialog, &QFileDialog::finished, this, [this, dialog, then = std::move(then)](int result) {
        const QStringList files = dialog->selectedFiles();
        std::optional<std::string> path;
        if (result == QDialog::Accepted && !files.isEmpty())
            path = QFile::encodeName(files.first()).toStdString();
        run([&] { then(path); });
    });
    dialog->open();
}

void TAlarmSet::setFocus(EditorField field)
{
    fieldWidget(field)->setFocus(Qt::OtherFocusReason);
}

void TAlarmSet::selectAll(EditorField field)
{
    m_selectRequests.push_back(field);
}

void TAlarmSet::closeDialog()
{
    accept();
}
