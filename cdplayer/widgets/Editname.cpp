// TEdit_Nam: one name at a time from the name buffer, with Prev and Next through the track names.
#include "cdplayer/widgets/Editname.h"

#include "cdplayer/NameEditState.h"
#include "cdplayer/widgets/PlayerControls.h"
#include "common/Utf8.h"
#include "placement/widgets/Placemnt.h"
#include "platform/ErrorSink.h"
#include "platform/help/HelpContext.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

TEdit_Nam::TEdit_Nam(Profile &profile, ErrorSink &errors, NameEditState &names, QWidget *parent)
    : QDialog(parent), m_profile(profile), m_errors(errors), m_names(names)
{
    setObjectName(QStringLiteral("Edit_Nam"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    // A dialog border without a system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Edit Name"));
    setFixedSize(295, 113);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 8, 275, 18);
    EditBox = new QLineEdit(this);
    EditBox->setObjectName(QStringLiteral("EditBox"));
    EditBox->setGeometry(8, 28, 279, 24);
    EditBox->installEventFilter(this);
    Label1->setBuddy(EditBox);
    connect(EditBox, &QLineEdit::textEdited, this, &TEdit_Nam::EditBoxEdited);

    PrevBtn = PlayerControls::makeButton(this, "PrevBtn", QStringLiteral("<< &Prev"), QString(),
                                         QRect(8, 72, 70, 27));
    NextBtn = PlayerControls::makeButton(this, "NextBtn", QStringLiteral("&Next >>"), QString(),
                                         QRect(82, 72, 70, 27));
    OKBtn =
        PlayerControls::makeButton(this, "OKBtn", QStringLiteral("OK"), QString(), QRect(160, 72, 62, 27));
    OKBtn->setDefault(true);
    HelpBtn = PlayerControls::makeButton(this, "HelpBtn", QStringLiteral("&Help"), QString(),
                                         QRect(226, 72, 62, 27));
    HelpContext::connectButton(HelpBtn);
    connect(PrevBtn, &QPushButton::clicked, this, &TEdit_Nam::PrevBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TEdit_Nam::NextBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TEdit_Nam::OKBtnClick);
    setTabOrder(EditBox, PrevBtn);
    setTabOrder(PrevBtn, NextBtn);
    setTabOrder(NextBtn, OKBtn);
    setTabOrder(OKBtn, HelpBtn);

    Placement1 = std::make_unique<TPlacement>(this, &m_profile, "Edit_Nam");
}

TEdit_Nam::~TEdit_Nam() = default;

void TEdit_Nam::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    try {
        Placement1->RestorePlacement();
    } catch (const std::exception &e) {
        m_errors.reportError(e.what());
    }
    FormActivate();
}

void TEdit_Nam::FormActivate()
{
    const bool tracks = !m_names.editsDiscName();
    PrevBtn->setVisible(tracks);
    NextBtn->setVisible(tracks);
    showEntry();
    EditBox->setFocus();
}

void TEdit_Nam::showEntry()
{
    Label1->setText(QString::fromStdString(m_names.label()));
    EditBox->setAccessibleName(Label1->text());
    EditBox->setText(PlayerControls::fromBytes(m_names.current()));
    EditBox->selectAll();
    m_edited = false;
}

bool TEdit_Nam::eventFilter(QObject *watched, QEvent *event)
{
    // EditBoxEnter: the whole name is selected when the box gets the focus.
    if (watched == EditBox && event->type() == QEvent::FocusIn)
        EditBox->selectAll();
    return QDialog::eventFilter(watched, event);
}

void TEdit_Nam::EditBoxEdited(const QString &text)
{
    m_edited = true;
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() <= kMaxBytes)
        return;
    const std::string_view cut = utf8CutBytes(std::string_view(bytes.constData(), bytes.size()), kMaxBytes);
    const int cursor = EditBox->cursorPosition();
    const QString kept = PlayerControls::fromBytes(std::string(cut));
    EditBox->setText(kept);
    EditBox->setCursorPosition(std::min<int>(cursor, kept.size()));
}

void TEdit_Nam::storeEdit()
{
    // A name that was not changed keeps its bytes as stored.
    if (!m_edited)
        return;
    const QByteArray bytes = EditBox->text().toUtf8();
    m_names.store(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TEdit_Nam::PrevBtnClick()
{
    storeEdit();
    m_names.previous();
    showEntry();
    EditBox->setFocus();
}

void TEdit_Nam::NextBtnClick()
{
    storeEdit();
    m_names.next();
    showEntry();
    EditBox->setFocus();
}

void TEdit_Nam::OKBtnClick()
{
    storeEdit();
    accept();
}

void TEdit_Nam::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        try {
            Placement1->SavePlacement();
        } catch (const std::exception &) {
            // The placement is not kept this time.
        }
    }
    QDialog::done(result);
}
