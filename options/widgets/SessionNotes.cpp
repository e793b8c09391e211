// The options dialog's notes about a Wayland session.
#include "options/widgets/SessionNotes.h"

#include "hotkey/HotKeyBackendChoice.h"

#include <QGuiApplication>
#include <QLabel>

#include <cstdlib>

namespace {

bool waylandSession()
{
    return HotKeyBackendChoice::session(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE")) ==
           HotKeyBackendChoice::Session::Wayland;
}

bool haveX11()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection();
}

QLabel *note(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

namespace SessionNotes {

QLabel *titleBar(QWidget *parent)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return note("TitleBarNeedsX11",
                    QStringLiteral("The clock runs as a Wayland program here, which cannot see other "
                                   "programs' windows: the title bar options are off. Started without "
                                   "QT_QPA_PLATFORM=wayland it runs through XWayland, where they work."),
                    parent);
    if (!haveX11())
        return note("TitleBarNeedsX11", QStringLiteral("The title bar options need an X11 display."), parent);
    if (waylandSession())
        return note("TitleBarXWaylandOnly",
                    QStringLiteral("On this Wayland desktop they decorate only the programs that run "
                                   "through XWayland."),
                    parent);
    return nullptr;
}

QLabel *stayOnTop(QWidget *parent)
{
    if (!waylandSession())
        return nullptr;
    return note("StayOnTopMayBeRefused",
                QStringLiteral("The Wayland desktop may refuse to keep the clock on top."), parent);
}

} // namespace SessionNotes
