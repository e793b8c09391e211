// TPlayList: the tracks of the disc and its play list, built by buttons and by dragging.
#include "cdplayer/widgets/Playl.h"

#include "cdplayer/CdPlayer.h"
#include "cdplayer/widgets/DragListBox.h"
#include "cdplayer/widgets/Editname.h"
#include "cdplayer/widgets/PlayerControls.h"
#include "platform/qt/DesignScale.h"
#include "placement/widgets/Placemnt.h"
#include "platform/ErrorSink.h"
#include "platform/help/HelpContext.h"
#include "platform/help/HelpTopics.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <exception>

namespace {

// The buttons of this window are bold.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                        const QRect &place)
{
    QPushButton *button = PlayerControls::makeButton(parent, name, text, hint, place);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

void fill(DragListBox *box, const PlayListRules::Lines &lines)
{
    box->clear();
    for (const std::string &line : lines)
        box->addItem(PlayerControls::fromBytes(line));
}

} // namespace

TPlayList::TPlayList(const CdWindowContext &context, QWidget *player)
    : QDialog(player), m_context(context), m_player(context.player)
{
    setObjectName(QStringLiteral("PlayList"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Play List"));
    // Laid out in pixels at 96 dpi; larger fonts grow the window and its controls alike.
    const DesignScale design(*this);
    setFixedSize(design.size(493, 240));
    HelpContext::set(this, HelpTopics::kPlayListHelp);

    TracksGroup = new QGroupBox(QStringLiteral("Tracks"), this);
    TracksGroup->setObjectName(QStringLiteral("TracksGroup"));
    TracksGroup->setGeometry(design.rect(8, 4, 196, 194));
    TracksListBox = new DragListBox(PlayListRules::Source::Tracks, TracksGroup);
    TracksListBox->setObjectName(QStringLiteral("TracksListBox"));
    TracksListBox->setGeometry(design.rect(8, 20, 180, 166));
    TracksListBox->setToolTip(QStringLiteral("Current Tracks"));
    TracksListBox->setAccessibleName(QStringLiteral("Tracks"));
    TracksListBox->setAccessibleDescription(QStringLiteral("Current Tracks"));

    PlayListGroup = new QGroupBox(QStringLiteral("Play List"), this);
    PlayListGroup->setObjectName(QStringLiteral("PlayListGroup"));
    PlayListGroup->setGeometry(design.rect(297, 4, 188, 194));
    PlayListBox = new DragListBox(PlayListRules::Source::PlayList, PlayListGroup);
    PlayListBox->setObjectName(QStringLiteral("PlayListBox"));
    PlayListBox->setGeometry(design.rect(8, 20, 172, 166));
    PlayListBox->setToolTip(QStringLiteral("Your current playlist"));
    PlayListBox->setAccessibleName(QStringLiteral("Play List"));
    PlayListBox->setAccessibleDescription(QStringLiteral("Your current playlist"));

    Button1 = makeButton(this, "Button1", QStringLiteral("&Add"),
                         QStringLiteral("Add selected track to play list"), design.rect(212, 30, 77, 25));
    Button3 = makeButton(this, "Button3", QStringLiteral("Add a&ll"),
                         QStringLiteral("Add all tracks to play list"), design.rect(212, 62, 77, 25));
    Button2 = makeButton(this, "Button2", QStringLiteral("&Delete"), QStringLiteral("Delete selected track"),
                         design.rect(212, 116, 77, 25));
    Button4 = makeButton(this, "Button4", QStringLiteral("D&elete all"),
                         QStringLiteral("Delete all tracks from play list"), design.rect(212, 148, 77, 25));

    Label1 = new QLabel(QStringLiteral("Total Tracks"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(design.rect(10, 209, 76, 20));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(design.rect(88, 209, 34, 20));
    Edit1->setFrame(false);
    Edit1->setEnabled(false);
    Edit1->setAccessibleName(QStringLiteral("Total Tracks"));
    Label1->setBuddy(Edit1);

    Button5 = makeButton(this, "Button5", QStringLiteral("Name &CD"), QStringLiteral("Change CD name"),
                         design.rect(136, 206, 84, 27));
    Button6 = makeButton(this, "Button6", QStringLiteral("&Name Track"),
                         QStringLiteral("Change name of highlighed track"), design.rect(226, 206, 96, 27));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("OK"), QString(), design.rect(330, 206, 74, 27));
    BitBtn1->setDefault(true);
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("&Help"), QString(), design.rect(411, 206, 74, 27));
    HelpContext::connectButton(BitBtn3);

    connect(Button1, &QPushButton::clicked, this, &TPlayList::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TPlayList::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TPlayList::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TPlayList::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TPlayList::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TPlayList::Button6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(TracksListBox, &DragListBox::lineChosen, this, &TPlayList::TracksListBoxDblClick);
    connect(PlayListBox, &DragListBox::dropped, this, &TPlayList::dropped);
    connect(PlayListBox, &DragListBox::moveAsked, this, &TPlayList::moveFocused);

    // The Tab order of the layout.
    QWidget *order[] = {Button5, Button6, BitBtn1, BitBtn3, TracksListBox,
                        Button1, Button3, Button2, Button4, PlayListBox};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    Placement1 = std::make_unique<TPlacement>(this, &m_context.profile, "PlayList");
}

TPlayList::~TPlayList()
{
    // Freed without closing (its player went away first): the record is still written.
    FormClose();
}

TEdit_Nam *TPlayList::nameEditor() const
{
    return m_nameEditor;
}

TPlayList *TPlayList::open(const CdWindowContext &context, QWidget *player)
{
    auto *editor = new TPlayList(context, player);
    editor->QDialog::open();
    return editor;
}

void TPlayList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TPlayList::FormShow()
{
    try {
        Placement1->RestorePlacement();
    } catch (const std::exception &e) {
        m_context.errors.reportError(e.what());
    }
    m_player.PlayListOpen = true;
    const TDiscRecord &disc = m_player.catalogue().CurrentDisc;
    Edit1->setText(QString::number(disc.Tracks));
    m_tracks = PlayListRules::trackLines(disc);
    showTracks();
    m_playList = PlayListRules::linesOf(disc, m_tracks);
    showPlayList();
    TracksListBox->setFocus();
    if (!m_tracks.empty())
        TracksListBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TPlayList::showTracks()
{
    const int current = TracksListBox->currentRow();
    fill(TracksListBox, m_tracks);
    if (current >= 0 && current < TracksListBox->count())
        TracksListBox->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

void TPlayList::showPlayList(int current)
{
    fill(PlayListBox, m_playList);
    if (current >= 0 && current < PlayListBox->count())
        PlayListBox->setCurrentRow(current);
}

std::vector<int> TPlayList::selectedRows(const DragListBox *box) const
{
    std::vector<int> rows;
    for (const QModelIndex &index : box->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TPlayList::Button1Click()
{
    for (int row : selectedRows(TracksListBox))
        m_playList.push_back(m_tracks[static_cast<std::size_t>(row)]);
    showPlayList(PlayListBox->currentRow());
}

void TPlayList::TracksListBoxDblClick()
{
    const int row = TracksListBox->currentRow();
    if (row < 0 || row >= static_cast<int>(m_tracks.size()))
        return;
    m_playList.push_back(m_tracks[static_cast<std::size_t>(row)]);
    showPlayList(PlayListBox->currentRow());
}

void TPlayList::Button3Click()
{
    m_playList.insert(m_playList.end(), m_tracks.begin(), m_tracks.end());
    showPlayList(PlayListBox->currentRow());
}

void TPlayList::Button2Click()
{
    const std::vector<int> rows = selectedRows(PlayListBox);
    PlayListRules::removeLines(m_playList, rows);
    showPlayList(rows.empty() ? PlayListBox->currentRow()
                              : std::min<int>(rows.front(), int(m_playList.size()) - 1));
    PlayListBox->setFocus();
}

void TPlayList::Button4Click()
{
    m_playList.clear();
    showPlayList();
}

void TPlayList::dropped(PlayListRules::Source source, int over)
{
    if (source == PlayListRules::Source::Tracks) {
        const int row = TracksListBox->currentRow();
        if (row < 0 || row >= static_cast<int>(m_tracks.size()))
            return;
        PlayListRules::dropTrack(m_playList, m_tracks[static_cast<std::size_t>(row)], over);
        showPlayList(over >= 0 ? over : int(m_playList.size()) - 1);
    } else if (PlayListRules::moveLine(m_playList, PlayListBox->currentRow(), over)) {
        showPlayList(over);
    }
}

void TPlayList::moveFocused(int by)
{
    const int from = PlayListBox->currentRow();
    if (PlayListRules::moveLine(m_playList, from, from + by))
        showPlayList(from + by);
}

void TPlayList::Button5Click()
{
    NameEditState &names = m_player.nameEdit();
    names.startDiscName(m_player.catalogue().CurrentDisc);
    auto *editor = new TEdit_Nam(m_context.profile, m_context.errors, names, this);
    m_nameEditor = editor;
    connect(editor, &QDialog::finished, this,
            [this] { m_player.nameEdit().takeDiscName(m_player.catalogue().CurrentDisc); });
    editor->QDialog::open();
}

void TPlayList::Button6Click()
{
    NameEditState &names = m_player.nameEdit();
    TDiscRecord &disc = m_player.catalogue().CurrentDisc;
    // No focused line, or a track above 20, whose name is not kept: nothing to edit.
    if (!names.startTrackNames(disc, TracksListBox->currentRow()))
        return;
    // The play list survives the renaming: it is stored by track, then shown again with the new names.
    PlayListRules::store(disc, m_playList, m_tracks);
    auto *editor = new TEdit_Nam(m_context.profile, m_context.errors, names, this);
    m_nameEditor = editor;
    connect(editor, &QDialog::finished, this, [this] {
        TDiscRecord &record = m_player.catalogue().CurrentDisc;
        m_player.nameEdit().takeTrackNames(record);
        m_tracks = PlayListRules::trackLines(record);
        showTracks();
        m_playList = PlayListRules::linesOf(record, m_tracks);
        showPlayList();
    });
    editor->QDialog::open();
}

void TPlayList::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TPlayList::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_nameEditor)
        m_nameEditor->close();
    PlayListRules::store(m_player.catalogue().CurrentDisc, m_playList, m_tracks);
    const std::string error = m_player.catalogue().SaveDisc();
    m_player.PlayListOpen = false;
    if (!error.empty())
        m_context.errors.reportError(error);
    try {
        Placement1->SavePlacement();
    } catch (const std::exception &) {
        // The placement is not kept this time; the record has been written.
    }
}
