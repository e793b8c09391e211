// What the CD player's rules show through its window: the read-out, the buttons, the poll's pace.
#pragma once

#include <string>

class CdPlayerView
{
public:
    // The media control's buttons, in its order; Step, Back and Record are never shown.
    enum Button { Play, Pause, Stop, Next, Prev, Step, Back, Record, Eject, kButtons };
    // One bit per button (1 << Button).
    using Buttons = unsigned;

    virtual ~CdPlayerView() = default;

    virtual void setTransportButtons(Buttons enabled) = 0;
    virtual void setModeButtonEnabled(bool enabled) = 0; // ModeBtn
    virtual void setPlayListEnabled(bool enabled) = 0;   // Button2, the play list editor
    virtual void showDiscName(const std::string &text) = 0;
    virtual void showTrackName(const std::string &text) = 0;
    virtual void showTrackNumber(const std::string &text) = 0; // the track read-out, "%.2d"
    virtual void showTime(const std::string &text) = 0;        // the position read-out, "%.2d:%.2d"
    virtual void showModeWord(const std::string &text) = 0;    // the play-mode panel
    virtual void setPollInterval(int ms) = 0;
    // The disc is gone: the play list editor closes (saving the record) when it is open.
    virtual void closePlayList() = 0;
    // A device or catalogue error, said in the application's error box.
    virtual void showError(const std::string &text) = 0;
};
