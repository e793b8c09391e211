// What the settings loader does to the main window while it reads: the display steps that cannot
// wait for the end.
#pragma once

#include "common/TColor.h"

class SettingsLoadView
{
public:
    virtual ~SettingsLoadView() = default;
    virtual void showAnalogClock() {}
    virtual void setAnalogHandsColor(TColor) {}
    virtual void setAnalogBackColor(TColor) {}
    virtual void setAnalogFaceColor(TColor) {}
    virtual void hideSpeedBar() {}
};
