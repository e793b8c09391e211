// TPlacement: keeps a window's placement in its section of the settings file and puts it back.
#pragma once

#include "placement/ScreenFit.h"
#include "placement/WindowPlacement.h"

#include <stdexcept>
#include <string>
#include <vector>

class Profile;
class QWidget;

// The silent abort: nothing is shown, and the operation that asked for the save is abandoned.
class EAbort : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TPlacement
{
public:
    // profile: the settings file ("horavox.ini"), or nullptr for a component that does nothing.
    // section: empty takes the owner's object name.
    TPlacement(QWidget *owner, Profile *profile, std::string section = {});
    virtual ~TPlacement() = default;

    // Writes the section and saves the settings file.
    virtual void SavePlacement();
    virtual void RestorePlacement();
    // Writes the section into the profile only, for a save point that writes the file once.
    void writePlacement();

    const std::string &Section() const { return m_section; }
    int Tag = 0;

    // The placement of a window as it stands now; throws EAbort when it cannot be read.
    static WindowPlacement placementOf(const QWidget *window);
    // Applies a placement; a normal rectangle that meets no screen is moved onto the nearest one.
    static void applyPlacement(QWidget *window, const WindowPlacement &placement);
    // Brings a window that has ended up off every screen back onto the nearest one.
    static void keepOnScreen(QWidget *window);
    // The available areas of the screens there are now.
    static std::vector<ScreenRect> availableScreens();

private:
    QWidget *m_owner;
    Profile *m_profile;
    std::string m_section;
};
