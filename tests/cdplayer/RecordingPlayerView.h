// A CD player view for the tests of the player's rules: it keeps what it was last told to show.
#pragma once

#include "cdplayer/CdPlayerView.h"

#include <string>
#include <vector>

// Stands in for the window: the player's rules call it as their view, and a test then reads the
// fields. A later call replaces the earlier value, except that errors pile up in order and play
// list closings are counted, so that repeats can be seen.
struct RecordingPlayerView : CdPlayerView
{
    void setTransportButtons(Buttons enabled) override { buttons = enabled; }
    void setModeButtonEnabled(bool enabled) override { modeButton = enabled; }
    void setPlayListEnabled(bool enabled) override { playListButton = enabled; }
    void showDiscName(const std::string &text) override { discName = text; }
    void showTrackName(const std::string &text) override { trackName = text; }
    void showTrackNumber(const std::string &text) override { trackNumber = text; }
    void showTime(const std::string &text) override { time = text; }
    void showModeWord(const std::string &text) override { modeWord = text; }
    void setPollInterval(int ms) override { interval = ms; }
    void closePlayList() override { ++playListCloses; }
    void showError(const std::string &text) override { errors.push_back(text); }

    // A button's enum value is its bit number in the mask, so a button of value 2 is tested with 1
    // << 2, which is 4.
    bool enabled(Button b) const { return buttons & (Buttons(1) << b); }

    Buttons buttons = 0;
    bool modeButton = false;
    bool playListButton = false;
    std::string discName, trackName, trackNumber, time, modeWord;
    int interval = 1000;
    int playListCloses = 0;
    std::vector<std::string> errors;
};
