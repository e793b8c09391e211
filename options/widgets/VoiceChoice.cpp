// The voice and quiet hours dialog: two groups of controls over a copy of the values, handed back on OK.
#include "options/widgets/VoiceChoice.h"

#include "common/LanguageCode.h"
#include "platform/SpeechService.h"
#include "platform/help/HelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <set>

namespace {

// The languages the clock has words of its own for, offered even when the service lists none.
const char *const kTableLanguages[] = {"en", "de", "fr", "es", "it", "nl", "pt"};

QString languageCaption(const QString &code)
{
    const QLocale locale(code);
    const QString name = locale.language() == QLocale::C ? QString() : locale.nativeLanguageName();
    return name.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(name, code);
}

QTime timeOf(int minuteOfDay)
{
    return QTime(minuteOfDay / 60, minuteOfDay % 60);
}

int minuteOf(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

QTimeEdit *clockTimeEdit(const char *name, int minuteOfDay, QWidget *parent)
{
    auto *edit = new QTimeEdit(timeOf(minuteOfDay), parent);
    edit->setObjectName(QLatin1String(name));
    // Stored as "HH:MM" on the 24-hour dial, shown the same way whatever the locale.
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setWrapping(true);
    return edit;
}

} // namespace

TVoiceChoice::TVoiceChoice(const VoiceChoiceContext &context, QWidget *parent)
    : QDialog(parent), m_speech(context.speech), m_initial(context.speechSettings)
{
    setObjectName(QStringLiteral("VoiceChoice"));
    setWindowTitle(QStringLiteral("Speech and Quiet Hours"));
    setWindowModality(Qt::WindowModal);
    // F1 opens the topic of the Voice / Wav page, which the dialog belongs to.
    HelpContext::set(this, 2);

    auto *voiceGroup = new QGroupBox(QStringLiteral("Voice"), this);
    voiceGroup->setObjectName(QStringLiteral("VoiceGroup"));
    RecordedBtn = new QRadioButton(QStringLiteral("&Recorded voice"), voiceGroup);
    RecordedBtn->setObjectName(QStringLiteral("RecordedBtn"));
    RecordedBtn->setToolTip(QStringLiteral("Speak the time with the clock's recorded English words"));
    DesktopBtn = new QRadioButton(QStringLiteral("&Desktop speech"), voiceGroup);
    DesktopBtn->setObjectName(QStringLiteral("DesktopBtn"));
    DesktopBtn->setToolTip(
        QStringLiteral("Speak the time through the desktop's speech service, in a language "
                       "of your choice"));
    LanguageBox = new QComboBox(voiceGroup);
    LanguageBox->setObjectName(QStringLiteral("LanguageBox"));
    LanguageLabel = new QLabel(QStringLiteral("&Language"), voiceGroup);
    LanguageLabel->setBuddy(LanguageBox);
    LanguageBox->setAccessibleName(QStringLiteral("Language"));
    VoiceBox = new QComboBox(voiceGroup);
    VoiceBox->setObjectName(QStringLiteral("VoiceBox"));
    VoiceLabel = new QLabel(QStringLiteral("V&oice"), voiceGroup);
    VoiceLabel->setBuddy(VoiceBox);
    VoiceBox->setAccessibleName(QStringLiteral("Voice"));
    ServiceNote = new QLabel(voiceGroup);
    ServiceNote->setObjectName(QStringLiteral("ServiceNote"));
    ServiceNote->setWordWrap(true);
    ServiceNote->hide();
    auto *voiceLayout = new QGridLayout(voiceGroup);
    voiceLayout->addWidget(RecordedBtn, 0, 0, 1, 2);
    voiceLayout->addWidget(DesktopBtn, 1, 0, 1, 2);
    voiceLayout->addWidget(LanguageLabel, 2, 0);
    voiceLayout->addWidget(LanguageBox, 2, 1);
    voiceLayout->addWidget(VoiceLabel, 3, 0);
    voiceLayout->addWidget(VoiceBox, 3, 1);
    voiceLayout->addWidget(ServiceNote, 4, 0, 1, 2);
    voiceLayout->setColumnStretch(1, 1);

    auto *quietGroup = new QGroupBox(QStringLiteral("Quiet Hours"), this);
    quietGroup->setObjectName(QStringLiteral("QuietGroup"));
    QuietBox = new QCheckBox(QStringLiteral("&Quiet from"), quietGroup);
    QuietBox->setObjectName(QStringLiteral("QuietBox"));
    QuietBox->setToolTip(QStringLiteral("No interval announcement and no chime in these hours; the hot key "
                                        "and alarms still sound"));
    QuietBox->setChecked(context.quiet.Quiet);
    QuietFrom = clockTimeEdit("QuietFrom", context.quiet.From, quietGroup);
    QuietFrom->setAccessibleName(QStringLiteral("Quiet from"));
    QuietTo = clockTimeEdit("QuietTo", context.quiet.To, quietGroup);
    ToLabel = new QLabel(QStringLiteral("&to"), quietGroup);
    ToLabel->setBuddy(QuietTo);
    QuietTo->setAccessibleName(QStringLiteral("Quiet to"));
    auto *quietLayout = new QHBoxLayout(quietGroup);
    quietLayout->addWidget(QuietBox);
    quietLayout->addWidget(QuietFrom);
    quietLayout->addWidget(ToLabel);
    quietLayout->addWidget(QuietTo);
    quietLayout->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    // The dialog takes the size of what it shows: the note of a service that cannot be asked comes later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(voiceGroup);
    layout->addWidget(quietGroup);
    layout->addWidget(buttons);

    // The stored language and voice are there from the start, whether or not the service is asked.
    showStored();
    // The boxes take the width of what they hold now: the list comes after the dialog is shown.
    LanguageBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    VoiceBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    (m_initial.Speech == SpeechKind::Desktop ? DesktopBtn : RecordedBtn)->setChecked(true);
    kindChanged();
    quietChanged();
    connect(DesktopBtn, &QRadioButton::toggled, this, &TVoiceChoice::kindChanged);
    connect(LanguageBox, &QComboBox::currentIndexChanged, this, &TVoiceChoice::fillVoices);
    connect(QuietBox, &QCheckBox::toggled, this, &TVoiceChoice::quietChanged);
}

void TVoiceChoice::kindChanged()
{
    const bool desktop = DesktopBtn->isChecked();
    LanguageLabel->setEnabled(desktop);
    VoiceLabel->setEnabled(desktop);
    // While the service is asked the boxes hold only the note that says so.
    LanguageBox->setEnabled(desktop && m_listing != Listing::Asking);
    VoiceBox->setEnabled(desktop && m_listing != Listing::Asking);
    if (desktop && m_listing == Listing::NotAsked)
        askForVoices();
}

void TVoiceChoice::showStored()
{
    const QSignalBlocker blockLanguage(LanguageBox);
    LanguageBox->clear();
    LanguageBox->addItem(
        QStringLiteral("The desktop's own (%1)").arg(QString::fromStdString(DesktopLanguage())), QString());
    if (!m_initial.Language.empty()) {
        const QString code = QString::fromStdString(m_initial.Language);
        LanguageBox->addItem(languageCaption(code), code);
        LanguageBox->setCurrentIndex(1);
    }
    VoiceBox->clear();
    VoiceBox->addItem(QStringLiteral("The speech service's own"), QString());
    if (!m_initial.Voice.empty()) {
        VoiceBox->addItem(QString::fromStdString(m_initial.Voice), QString::fromStdString(m_initial.Voice));
        VoiceBox->setCurrentIndex(1);
    }
}

void TVoiceChoice::askForVoices()
{
    m_listing = Listing::Asking;
    const QString asking = QStringLiteral("Asking the speech service…");
    for (QComboBox *box : {LanguageBox, VoiceBox}) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(asking);
        box->setEnabled(false);
        box->setAccessibleDescription(
            QStringLiteral("Waiting for the speech service's languages and voices"));
    }
    if (!m_speech) {
        voicesListed({}, "there is no speech service");
        return;
    }
    // One list of every voice: a service asked for a language's voices lists them all anyway, and with
    // every variant of every voice that takes it a second or two. A dialog closed by then ignores it.
    m_speech->listVoices([self = QPointer<TVoiceChoice>(this)](std::vector<SpeechService::Voice> voices,
                                                               const std::string &why) {
        if (self)
            self->voicesListed(std::move(voices), why);
    });
}

void TVoiceChoice::voicesListed(std::vector<SpeechService::Voice> voices, const std::string &why)
{
    m_listing = Listing::Answered;
    m_voices = std::move(voices);
    m_why = why;
    LanguageBox->setAccessibleDescription({});
    VoiceBox->setAccessibleDescription({});
    if (!m_why.empty())
        ServiceNote->setText(QStringLiteral("The speech service could not be asked for its languages and "
                                            "voices (%1); the time is spoken in the recorded voice while it "
                                            "cannot be reached.")
                                 .arg(QString::fromStdString(m_why)));
    else if (m_voices.empty())
        ServiceNote->setText(
            QStringLiteral("The speech service lists no voices; the time is spoken in its own "
                           "voice for the language, or in the recorded voice when it cannot "
                           "speak."));
    ServiceNote->setVisible(m_voices.empty());

    std::set<QString> codes;
    for (const char *code : kTableLanguages)
        codes.insert(QString::fromLatin1(code));
    for (const SpeechService::Voice &voice : m_voices)
        codes.insert(QString::fromStdString(voice.language));
    // The stored choice, then the service's languages and voices around it.
    showStored();
    const QString chosen = LanguageBox->currentData().toString();
    {
        const QSignalBlocker block(LanguageBox);
        while (LanguageBox->count() > 1)
            LanguageBox->removeItem(1);
        for (const QString &code : codes)
            LanguageBox->addItem(languageCaption(code), code);
        if (!chosen.isEmpty() && LanguageBox->findData(chosen) < 0)
            LanguageBox->addItem(languageCaption(chosen), chosen);
        LanguageBox->setCurrentIndex(chosen.isEmpty() ? 0 : LanguageBox->findData(chosen));
    }
    fillVoices();
    kindChanged();
}

void TVoiceChoice::fillVoices()
{
    if (m_listing != Listing::Answered)
        return;
    const QString chosen = VoiceBox->currentData().toString();
    while (VoiceBox->count() > 1)
        VoiceBox->removeItem(1);
    QString language = LanguageBox->currentData().toString();
    if (language.isEmpty())
        language = QString::fromStdString(DesktopLanguage());
    const std::string wanted = primaryLanguage(language.toStdString());
    for (const SpeechService::Voice &voice : m_voices) {
        if (primaryLanguage(voice.language) != wanted)
            continue;
        const QString name = QString::fromStdString(voice.name);
        VoiceBox->addItem(QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(voice.language)), name);
    }
    int index = chosen.isEmpty() ? 0 : VoiceBox->findData(chosen);
    if (index < 0 && m_voices.empty()) {
        // A service that cannot be asked now, or lists nothing, keeps the voice chosen before.
        VoiceBox->addItem(chosen, chosen);
        index = VoiceBox->count() - 1;
    }
    VoiceBox->setCurrentIndex(index < 0 ? 0 : index);
}

void TVoiceChoice::quietChanged()
{
    QuietFrom->setEnabled(QuietBox->isChecked());
    ToLabel->setEnabled(QuietBox->isChecked());
    QuietTo->setEnabled(QuietBox->isChecked());
}

SpeechSettings TVoiceChoice::speechSettings() const
{
    SpeechSettings s;
    s.Speech = DesktopBtn->isChecked() ? SpeechKind::Desktop : SpeechKind::Clips;
    // An OK before the service has answered keeps the stored language and voice.
    const bool asking = m_listing == Listing::Asking;
    s.Language = asking ? m_initial.Language : LanguageBox->currentData().toString().toStdString();
    s.Voice = asking ? m_initial.Voice : VoiceBox->currentData().toString().toStdString();
    return s;
}

QuietHours TVoiceChoice::quietHours() const
{
    return QuietHours{QuietBox->isChecked(), minuteOf(QuietFrom->time()), minuteOf(QuietTo->time())};
}
