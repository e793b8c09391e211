// TCDPlayer: the CD player window; the player's state and rules live on in the application object.
#pragma once

#include "cdplayer/CdPlayerView.h"
#include "cdplayer/widgets/CdWindowContext.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CdPlayer;
class MediaControl;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TLEDLabel;
class TPlacement;
class TPlayList;

class TCDPlayer : public QWidget, private CdPlayerView
{
    Q_OBJECT

public:
    // A top-level window without a parent that frees itself when closed; it opens the CD device with
    // the "Device" setting of section "CD".
    explicit TCDPlayer(const CdWindowContext &context);
    ~TCDPlayer() override;

    void Timer2Timer();
    void MediaPlayer1Click(CdPlayerView::Button button);
    void Button1Click();
    void Button2Click();
    void ModeBtnClick();

    // The play list editor while it is open.
    TPlayList *playList() const;

    QFrame *Panel1 = nullptr; // lowered, holds the disc name
    QLabel *CDName = nullptr;
    QLabel *CDTrack = nullptr;
    QLabel *Image1 = nullptr;
    MediaControl *MediaPlayer1 = nullptr;
    QLabel *Panel2 = nullptr; // the play-mode word
    QFrame *Panel3 = nullptr; // the black panel under TrackPos
    TLEDLabel *TrackPos = nullptr;
    TLEDLabel *SongPos = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *ModeBtn = nullptr;
    QPushButton *Button3 = nullptr;
    QTimer *Timer2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void FormClose();
    // Runs a step of the player; an error it raises goes to the error box, never out of an event handler.
    template <typename F> void guarded(F step);

    // CdPlayerView
    void setTransportButtons(Buttons enabled) override;
    void setModeButtonEnabled(bool enabled) override;
    void setPlayListEnabled(bool enabled) override;
    void showDiscName(const std::string &text) override;
    void showTrackName(const std::string &text) override;
    void showTrackNumber(const std::string &text) override;
    void showTime(const std::string &text) override;
    void showModeWord(const std::string &text) override;
    void setPollInterval(int ms) override;
    void closePlayList() override;
    void showError(const std::string &text) override;

    CdWindowContext m_context;
    CdPlayer &m_player;
    std::unique_ptr<TPlacement> Placement1;
    QPointer<TPlayList> m_playList;
    bool m_shown = false;
    bool m_closed = false;
};
