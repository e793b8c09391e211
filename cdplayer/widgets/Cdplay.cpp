// TCDPlayer: the window of the CD player; every rule is the application's CdPlayer, shown here.
#include "cdplayer/widgets/Cdplay.h"

#include "cdplayer/CdPlayer.h"
#include "cdplayer/widgets/MediaControl.h"
#include "cdplayer/widgets/PlayerControls.h"
#include "cdplayer/widgets/Playl.h"
#include "platform/qt/DesignScale.h"
#include "controls/widgets/Ledgadgt.h"
#include "placement/widgets/Placemnt.h"
#include "platform/ErrorSink.h"
#include "platform/HelpDesk.h"
#include "platform/Profile.h"
#include "platform/help/HelpContext.h"
#include "platform/help/HelpTopics.h"
#include "platform/qt/AccessibleRole.h"
#include "platform/qt/ToolWindowKeys.h"

#include <QCloseEvent>
#include <QConicalGradient>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <exception>

using PlayerControls::fromBytes;
using PlayerControls::makeButton;

namespace {

// Image1: a compact disc, drawn so it needs no picture file.
QPixmap discPicture()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient sheen(16, 16, 30);
    sheen.setColorAt(0.0, QColor(220, 220, 235));
    sheen.setColorAt(0.15, QColor(250, 210, 160));
    sheen.setColorAt(0.3, QColor(180, 230, 200));
    sheen.setColorAt(0.5, QColor(200, 200, 250));
    sheen.setColorAt(0.65, QColor(240, 190, 230));
    sheen.setColorAt(0.8, QColor(210, 240, 250));
    sheen.setColorAt(1.0, QColor(220, 220, 235));
    p.setPen(QPen(QColor(110, 110, 120), 1));
    p.setBrush(sheen);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(QColor(235, 235, 240));
    p.drawEllipse(QRectF(11, 11, 10, 10));
    p.setBrush(Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(QRectF(14, 14, 4, 4));
    return pixmap;
}

void paintBlack(QWidget *w)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

} // namespace

TCDPlayer::TCDPlayer(const CdWindowContext &context)
    : QWidget(nullptr), m_context(context), m_player(context.player)
{
    setObjectName(QStringLiteral("CDPlayer"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A single border with the system menu and the minimize box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("CD Player"));
    // Laid out in pixels at 96 dpi; larger fonts grow the window and its controls alike.
    const DesignScale design(*this);
    setFixedSize(design.size(301, 97));
    // F1 anywhere in the window opens the player's topic.
    HelpContext::set(this, HelpTopics::kCdPlayerHelp);
    AccessibleRole::set(this, QAccessible::Window);
    // Escape closes the window as its system menu does; a playing disc plays on.
    ToolWindowKeys::install(this);
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(design.rect(4, 3, 214, 19));
    CDName = new QLabel(Panel1);
    CDName->setObjectName(QStringLiteral("CDName"));
    CDName->setGeometry(design.rect(3, 1, 208, 17));
    CDName->setAccessibleDescription(QStringLiteral("Disc name"));
    CDTrack = new QLabel(this);
    CDTrack->setObjectName(QStringLiteral("CDTrack"));
    CDTrack->setGeometry(design.rect(6, 23, 212, 15));
    CDTrack->setAccessibleDescription(QStringLiteral("Track name"));

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    paintBlack(Panel3);
    Panel3->setGeometry(design.rect(222, 3, 38, 34));
    TrackPos = new TLEDLabel(Panel3);
    TrackPos->setObjectName(QStringLiteral("TrackPos"));
    TrackPos->setColumns(2);
    TrackPos->setSegmentSize(2);
    TrackPos->setDrawMode(dmPolygon);
    TrackPos->setUnlitColor(0x004000);
    TrackPos->move(design(2), design(2));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(discPicture());
    Image1->setGeometry(design.rect(265, 4, 32, 32));
    Image1->setAccessibleName(QStringLiteral("Compact disc"));

    MediaPlayer1 = new MediaControl(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    MediaPlayer1->move(design(4), design(40));
    MediaPlayer1->setToolTip(QStringLiteral("CD Navigator"));
    MediaPlayer1->setAccessibleName(QStringLiteral("CD Navigator"));
    for (Button b : MediaControl::kShown)
        MediaPlayer1->button(b)->setToolTip(QStringLiteral("CD Navigator"));
    MediaPlayer1->setEnabledButtons(1u << Button::Eject);
    connect(MediaPlayer1, &MediaControl::clicked, this, &TCDPlayer::MediaPlayer1Click);

    SongPos = new TLEDLabel(this);
    SongPos->setObjectName(QStringLiteral("SongPos"));
    SongPos->setColumns(5);
    SongPos->setSegmentSize(1);
    SongPos->setDrawMode(dmLine);
    SongPos->setUnlitColor(0x004000);
    SongPos->move(design(178), design(45));

    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    paintBlack(Panel2);
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setGeometry(design.rect(227, 45, 70, 20));
    Panel2->setAccessibleDescription(QStringLiteral("Play mode"));

    Button1 = makeButton(this, "Button1", QStringLiteral("&Done"), QStringLiteral("Close CD Player"),
                         design.rect(4, 73, 71, 22));
    Button2 = makeButton(this, "Button2", QStringLiteral("&Play list"), QStringLiteral("Edit play list"),
                         design.rect(78, 73, 71, 22));
    Button2->setEnabled(false);
    ModeBtn = makeButton(this, "ModeBtn", QStringLiteral("&Mode"), QStringLiteral("Change CD mode"),
                         design.rect(152, 73, 71, 22));
    Button3 = makeButton(this, "Button3", QStringLiteral("&Help"), QString(), design.rect(226, 73, 71, 22));
    connect(Button1, &QPushButton::clicked, this, &TCDPlayer::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCDPlayer::Button2Click);
    connect(ModeBtn, &QPushButton::clicked, this, &TCDPlayer::ModeBtnClick);
    connect(Button3, &QPushButton::clicked, this,
            [this] { m_context.help.showHelp(HelpTopics::kCdPlayerHelp); });
    for (QWidget *w : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(ModeBtn), static_cast<QWidget *>(MediaPlayer1)})
        HelpContext::set(w, HelpTopics::kCdPlayerHelp);

    // The Tab order of the layout: the transport, then the buttons along the bottom.
    QWidget *previous = MediaPlayer1->button(MediaControl::kShown.front());
    for (std::size_t i = 1; i < MediaControl::kShown.size(); ++i) {
        QWidget *next = MediaPlayer1->button(MediaControl::kShown[i]);
        setTabOrder(previous, next);
        previous = next;
    }
    for (QWidget *next : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2),
                          static_cast<QWidget *>(ModeBtn), static_cast<QWidget *>(Button3)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(CdPlayer::kFastPoll);
    connect(Timer2, &QTimer::timeout, this, &TCDPlayer::Timer2Timer);

    Placement1 = std::make_unique<TPlacement>(this, &m_context.profile, "CDPlayer");

    showTrackNumber("00");
    showTime("00:00");
    // FormCreate: the player is shown here from now on, on the drive the settings name.
    m_player.FormCreate(this);
    // The key as the file holds it now: the user may have changed it while the clock ran (the clock
    // never writes it, so what it read at start-up is no newer).
    Profile onDisk(m_context.profile.path());
    const std::string device = onDisk.load() ? onDisk.readString("CD", "Device", "")
                                             : m_context.profile.readString("CD", "Device", "");
    guarded([this, device] { m_player.openDevice(device); });
}

TCDPlayer::~TCDPlayer()
{
    if (!m_closed)
        m_player.FormClose();
}

TPlayList *TCDPlayer::playList() const
{
    return m_playList;
}

template <typename F> void TCDPlayer::guarded(F step)
{
    try {
        step();
    } catch (const std::exception &e) {
        m_context.errors.reportError(e.what());
    }
}

void TCDPlayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TCDPlayer::FormShow()
{
    guarded([this] { m_player.IdentifyDisc(); });
    guarded([this] { Placement1->RestorePlacement(); });
    Timer2->start();
    Timer2Timer();
}

void TCDPlayer::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TCDPlayer::FormClose()
{
    if (m_closed)
        return;
    // The play list editor saves its record as it closes.
    if (m_playList)
        m_playList->close();
    m_closed = true;
    Timer2->stop();
    m_player.FormClose();
    try {
        Placement1->SavePlacement();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        m_context.errors.reportError(e.what());
    }
}

void TCDPlayer::Timer2Timer()
{
    guarded([this] { m_player.PollTick(); });
}

void TCDPlayer::MediaPlayer1Click(CdPlayerView::Button button)
{
    guarded([this, button] { m_player.MediaPlayer1Click(button); });
}

void TCDPlayer::Button1Click()
{
    close();
}

void TCDPlayer::Button2Click()
{
    if (m_playList) {
        m_playList->raise();
        return;
    }
    guarded([this] {
        m_player.Button2Click();
        m_playList = TPlayList::open(m_context, this);
        connect(m_playList, &QDialog::finished, this, [this] { m_player.showNames(); });
    });
}

void TCDPlayer::ModeBtnClick()
{
    guarded([this] { m_player.ModeBtnClick(); });
}

void TCDPlayer::setTransportButtons(Buttons enabled)
{
    MediaPlayer1->setEnabledButtons(enabled);
}

void TCDPlayer::setModeButtonEnabled(bool enabled)
{
    ModeBtn->setEnabled(enabled);
}

void TCDPlayer::setPlayListEnabled(bool enabled)
{
    Button2->setEnabled(enabled);
}

void TCDPlayer::showDiscName(const std::string &text)
{
    CDName->setText(fromBytes(text));
    CDName->setAccessibleName(CDName->text());
}

void TCDPlayer::showTrackName(const std::string &text)
{
    CDTrack->setText(fromBytes(text));
    CDTrack->setAccessibleName(CDTrack->text());
}

void TCDPlayer::showTrackNumber(const std::string &text)
{
    // The read-out repaints at once when its caption is set, so an unchanged one is left alone.
    if (TrackPos->caption() == fromBytes(text))
        return;
    TrackPos->setCaption(fromBytes(text));
    // A screen reader reads what the read-out shows.
    TrackPos->setAccessibleName(QStringLiteral("Track ") + TrackPos->caption());
}

void TCDPlayer::showTime(const std::string &text)
{
    if (SongPos->caption() == fromBytes(text))
        return;
    SongPos->setCaption(fromBytes(text));
    SongPos->setAccessibleName(QStringLiteral("Time ") + SongPos->caption());
}

void TCDPlayer::showModeWord(const std::string &text)
{
    // Mode 0 leaves the panel as it is.
    if (text.empty())
        return;
    Panel2->setText(fromBytes(text));
    Panel2->setAccessibleName(Panel2->text());
}

void TCDPlayer::setPollInterval(int ms)
{
    Timer2->setInterval(ms);
}

void TCDPlayer::closePlayList()
{
    if (m_playList)
        m_playList->close();
}

void TCDPlayer::showError(const std::string &text)
{
    m_context.errors.reportError(text);
}
