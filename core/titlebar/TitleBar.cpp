// The title-bar step at every tick and the display step with every new digital text; a window's own
// title is always given back through the desktop, which restores it exactly as the window had it.
#include "core/titlebar/TitleBar.h"

#include "common/Utf8.h"

#include <algorithm>

namespace {

constexpr char kEllipsis[] = "\u2026";

} // namespace

TitleBar::TitleBar(Desktop &desktop, const TClockSettings &settings)
    : m_desktop(desktop), m_settings(settings)
{}

std::string TitleBar::decorate(const std::string &title, const std::string &suffix)
{
    const std::size_t suffixChars = utf8Length(suffix);
    if (utf8Length(title) + suffixChars <= kTitleChars)
        return title + suffix;
    const std::size_t room = kTitleChars - std::min(kTitleChars, suffixChars + 1);
    return std::string(utf8CutChars(title, room)) + kEllipsis + suffix;
}

void TitleBar::TitleBarStep(const std::string &displayText)
{
    // Once per run: titles that a clock left decorated when it ended without giving them back (this
    // one before a crash, say) are given back first, so none is decorated twice.
    if (!m_gaveBackLeftTitles) {
        m_gaveBackLeftTitles = true;
        m_desktop.giveBackLeftTitles();
    }

    // 1. The free resources. Without them in the suffix they can change nothing that is shown, so
    // they are not read then.
    ResPercent = m_settings.TitleBarRes
                     ? static_cast<std::uint16_t>(std::clamp(m_desktop.freeResourcesPercent(), 0, 100))
                     : 0;

    // 2. The suffix.
    TitleSuffix.clear();
    if (m_settings.TitleBarClock)
        TitleSuffix = " - " + displayText;
    if (m_settings.TitleBarRes)
        TitleSuffix += " (" + std::to_string(ResPercent) + "%)";

    // 3. The window: the active one, or with AllWindows 2 the window that owns the active dialog.
    TitleWindow = m_desktop.activeWindow();
    if (m_settings.AllWindows == 2 && TitleWindow) {
        if (const WindowId owner = m_desktop.ownerWindow(TitleWindow))
            TitleWindow = owner;
    }

    // The desktop tells of another active window, and of other free resources while they are shown in
    // a window, so the tick needs no wake every second to look. (With no window active, they are read
    // afresh when one is.)
    m_desktop.follow({.activeWindow = true, .freeResources = m_settings.TitleBarRes && TitleWindow != 0});

    // 4. Its title.
    const std::string title = TitleWindow ? m_desktop.windowTitle(TitleWindow) : std::string();

    if (TitleWindow != LastTitleWindow || ResPercent != LastResPercent) {
        // 5. Another window, or other resources: the window decorated before gets its own title back,
        // and this one is decorated.
        if (TitleWindow != LastTitleWindow || !TitleWindow) {
            if (LastTitleWindow)
                m_desktop.restoreWindowTitle(LastTitleWindow);
            m_desktop.watchTitle(TitleWindow);
            LastTitleWindow = TitleWindow;
            SavedTitle = TitleWindow ? m_desktop.ownWindowTitle(TitleWindow) : std::string();
        } else if (title != DecoratedTitle) {
            // The same window with other resources: undoing its decoration would give back its own
            // title, which is SavedTitle, or the one it has given itself since.
            SavedTitle = m_desktop.ownWindowTitle(TitleWindow);
        }
        DecoratedTitle = decorate(SavedTitle, TitleSuffix);
        LastResPercent = ResPercent;
        writeDecorated();
    } else if (title != DecoratedTitle) {
        // 6. The window has given itself a new title: that is its own now, decorated again. (No
        // window here belongs to a DOS box, which the old desktop left alone.) A title that another
        // clock decorates shows that clock's suffix over the window's own title.
        SavedTitle = m_desktop.ownWindowTitle(TitleWindow);
        DecoratedTitle = decorate(SavedTitle, TitleSuffix);
        LastResPercent = ResPercent;
        writeDecorated();
    }
    // 7. Otherwise the title shows what it should: nothing is written.
}

void TitleBar::DisplayStep()
{
    const std::string decorated = decorate(SavedTitle, TitleSuffix);
    LastResPercent = ResPercent;
    // The same text again (the suffix holds no time, or the time did not move) changes nothing on
    // the screen: the title-bar step of this tick has just seen it there.
    if (decorated == DecoratedTitle)
        return;
    DecoratedTitle = decorated;
    writeDecorated();
}

void TitleBar::restore()
{
    m_desktop.follow({});
    if (LastTitleWindow) {
        m_desktop.restoreWindowTitle(LastTitleWindow);
        m_desktop.watchTitle(0);
    }
    LastTitleWindow = 0;
    SavedTitle.clear();
    DecoratedTitle.clear();
    LastResPercent = 0;
    TitleWindow = 0;
}

void TitleBar::writeDecorated()
{
    // No active window: the write goes nowhere.
    if (TitleWindow)
        m_desktop.setWindowTitle(TitleWindow, DecoratedTitle);
}
