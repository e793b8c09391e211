// TPlayList: the play list editor of the disc in the drive; it writes the disc's record as it closes.
#pragma once

#include "cdplayer/PlayListRules.h"
#include "cdplayer/widgets/CdWindowContext.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class CdPlayer;
class DragListBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEdit_Nam;
class TPlacement;

class TPlayList : public QDialog
{
    Q_OBJECT

public:
    // Window-modal over the CD player, freed when closed.
    TPlayList(const CdWindowContext &context, QWidget *player);
    ~TPlayList() override;
    // Makes one and opens it (never a nested event loop: the player's poll goes on).
    static TPlayList *open(const CdWindowContext &context, QWidget *player);

    void Button1Click(); // Add
    void Button3Click(); // Add all
    void Button2Click(); // Delete
    void Button4Click(); // Delete all
    void Button5Click(); // Name CD
    void Button6Click(); // Name Track
    void TracksListBoxDblClick();

    // The name editor while it is open.
    TEdit_Nam *nameEditor() const;

    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QGroupBox *TracksGroup = nullptr;
    DragListBox *TracksListBox = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button4 = nullptr;
    QGroupBox *PlayListGroup = nullptr;
    DragListBox *PlayListBox = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void dropped(PlayListRules::Source source, int over);
    void moveFocused(int by);
    // The list boxes show these lines; every change goes through them (the stored bytes, also those
    // that are not valid UTF-8, are what the lines are compared by).
    void showTracks();
    void showPlayList(int current = -1);
    std::vector<int> selectedRows(const DragListBox *box) const;

    CdWindowContext m_context;
    CdPlayer &m_player;
    std::unique_ptr<TPlacement> Placement1;
    PlayListRules::Lines m_tracks;
    PlayListRules::Lines m_playList;
    QPointer<TEdit_Nam> m_nameEditor;
    bool m_shown = false;
    bool m_closed = false;
};
