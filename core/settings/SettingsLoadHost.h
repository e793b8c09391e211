// What the settings loader does to the window while it reads: the steps that cannot wait for the end.
#pragma once

#include "common/TColor.h"

class SettingsLoadHost
{
public:
    virtual ~SettingsLoadHost() = default;
    virtual void showAnalogClock() {}
    virtual void registerHotKey() {}
    virtual void switchBalloonHintsOn() {}
    virtual void setAnalogHandsColor(TColor) {}
    virtual void setAnalogBackColor(TColor) {}
    virtual void setAnalogFaceColor(TColor) {}
    virtual void hideSpeedBar() {}
};
