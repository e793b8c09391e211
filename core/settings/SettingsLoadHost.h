// What the settings loader has the application do while it reads: the hot key and the balloon hints,
// each as soon as its key is read. The window's steps go to its SettingsLoadView.
#pragma once

class SettingsLoadHost
{
public:
    virtual ~SettingsLoadHost() = default;
    virtual void registerHotKey() {}
    virtual void switchBalloonHintsOn() {}
};
