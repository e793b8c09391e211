// Placement through Qt: the normal rectangle is the client area, which setGeometry puts back exactly.
#include "placement/widgets/Placemnt.h"

#include "platform/Profile.h"
#include "platform/qt/WindowDecorations.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TPlacement::TPlacement(QWidget *owner, Profile *profile, std::string section)
    : m_owner(owner), m_profile(profile), m_section(std::move(section))
{
    if (m_section.empty() && m_owner)
        m_section = m_owner->objectName().toStdString();
}

WindowPlacement TPlacement::placementOf(const QWidget *window)
{
    if (!window || !window->isWindow())
        throw EAbort("Unable to retrieve window placement");
    WindowPlacement p;
    const Qt::WindowStates state = window->windowState();
    // normalGeometry() is empty until the window has been maximized or minimized once.
    QRect normal = window->normalGeometry();
    if (!normal.isValid() || state == Qt::WindowNoState)
        normal = clientGeometryOnScreen(window);
    p.left = static_cast<std::int16_t>(normal.left());
    p.top = static_cast<std::int16_t>(normal.top());
    p.right = static_cast<std::int16_t>(normal.left() + normal.width());
    p.bottom = static_cast<std::int16_t>(normal.top() + normal.height());
    if (state & Qt::WindowMinimized) {
        p.showCmd = SW_SHOWMINIMIZED;
        if (state & Qt::WindowMaximized)
            p.flags = WPF_RESTORETOMAXIMIZED;
    } else if (state & Qt::WindowMaximized) {
        p.showCmd = SW_SHOWMAXIMIZED;
    }
    // This desktop chooses where minimized and maximized windows go.
    p.minX = p.minY = -1;
    p.maxX = p.maxY = -1;
    return p;
}

std::vector<ScreenRect> TPlacement::availableScreens()
{
    std::vector<ScreenRect> screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        screens.push_back(ScreenRect{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    }
    return screens;
}

void TPlacement::keepOnScreen(QWidget *window)
{
    const QRect g = window->geometry();
    const ScreenRect fitted = fitOnScreens(
        ScreenRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}, availableScreens());
    const QRect placed(fitted.left, fitted.top, fitted.width(), fitted.height());
    if (placed != g)
        window->setGeometry(placed);
}

void TPlacement::applyPlacement(QWidget *window, const WindowPlacement &p)
{
    // A place on a screen that is gone, or at another scale, is brought back where it can be seen.
    const ScreenRect fitted = fitOnScreens(ScreenRect{p.left, p.top, p.right, p.bottom}, availableScreens());
    window->setGeometry(fitted.left, fitted.top, fitted.width(), fitted.height());
    Qt::WindowStates state = Qt::WindowNoState;
    if (p.showCmd == SW_SHOWMAXIMIZED)
        state = Qt::WindowMaximized;
    else if (p.showCmd == SW_SHOWMINIMIZED)
        state = (p.flags & WPF_RESTORETOMAXIMIZED) ? Qt::WindowMinimized | Qt::WindowMaximized
                                                   : Qt::WindowMinimized;
    window->setWindowState(state);
}

void TPlacement::RestorePlacement()
{
    if (!m_profile || !m_owner)
        return;
    const WindowPlacement p = ReadPlacement(*m_profile, m_section);
    if (p.right > p.left) {
        applyPlacement(m_owner, p);
        Tag = 1;
    } else {
        Tag = 0;
    }
}

void TPlacement::writePlacement()
{
    if (!m_profile || !m_owner)
        return;
    WritePlacement(*m_profile, m_section, placementOf(m_owner));
}

void TPlacement::SavePlacement()
{
    if (!m_profile || !m_owner)
        return;
    writePlacement();
    m_profile->save();
}
