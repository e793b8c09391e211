// The macro engine over the GlobalShortcuts portal, falling back to the X11 grab.
#include "hotkey/portal/PortalMacroEngine.h"

#include "hotkey/HotKeyRoute.h"
#include "hotkey/PortalTrigger.h"
#include "hotkey/ShortcutPresses.h"
#include "hotkey/portal/PortalSession.h"

#include <QElapsedTimer>
#include <QInputDevice>
#include <QObject>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

struct PortalMacroEngine::Private
{
    enum class State { Probing, Ready, FallenBack };

    struct Entry
    {
        HookHandle hook = 0;
        KeyCode key = 0;
        std::string name;
        std::string id;
        MacroCallback callback;
    };

    PortalMacroEngine &engine;
    std::unique_ptr<MacroEngine> fallback;
    QObject context; // queued work dies with the engine
    std::unique_ptr<PortalSession> session;
    State state = State::Probing;
    std::vector<Entry> entries;
    std::set<HookHandle> hooks;
    std::map<HookHandle, MacroNotificationWindow *> windows;
    std::map<HookHandle, HookSettings> settings;
    std::map<HookHandle, HookHandle> fallbackHooks;
    HookHandle lastHook = 0;
    // What the live session was asked for, and what the desktop answered.
    std::vector<PortalSession::Shortcut> asked;
    bool answered = false;
    std::map<std::string, std::string> triggers; // id -> trigger as the desktop describes it
    ShortcutPresses presses;
    QElapsedTimer sinceStart;
    int lifted = 0;
    bool reconcileQueued = false;
    std::string why;
    bool said = false;
    Report report;
    std::vector<std::string> unsaid; // said before there was anyone to tell

    Private(PortalMacroEngine &e, std::unique_ptr<MacroEngine> f) : engine(e), fallback(std::move(f))
    {
        sinceStart.start();
    }

    void start(const QDBusConnection &bus)
    {
        PortalSession::Events events;
        events.available = [this] {
            state = State::Ready;
            reconcile();
        };
        events.unavailable = [this](const std::string &reason) { fallBack(reason); };
        events.bound = [this](const std::vector<PortalSession::Bound> &bound) {
            answered = true;
            triggers.clear();
            for (const auto &b : bound)
                triggers[b.id] = b.trigger;
        };
        events.changed = [this](const std::vector<PortalSession::Bound> &bound) {
            for (const auto &b : bound)
                triggers[b.id] = b.trigger;
        };
        events.activated = [this](const std::string &id) { activated(id); };
        events.deactivated = [this](const std::string &id) { presses.deactivated(id); };
        session = std::make_unique<PortalSession>(bus, std::move(events));
        session->probe();
    }

    std::vector<PortalSession::Shortcut> wanted(bool &allTriggers) const
    {
        std::vector<PortalSession::Shortcut> result;
        allTriggers = true;
        for (const Entry &e : entries) {
            const auto trigger = PortalTrigger::trigger(e.key);
            allTriggers = allTriggers && trigger.has_value();
            result.push_back({e.id, e.name, trigger.value_or(std::string())});
        }
        return result;
    }

    void queueReconcile()
    {
        if (reconcileQueued)
            return;
        reconcileQueued = true;
        QMetaObject::invokeMethod(
            &context,
            [this] {
                reconcileQueued = false;
                reconcile();
            },
            Qt::QueuedConnection);
    }

    // The desktop is asked for what the macros now are, unless that is what it was asked for last.
    void reconcile()
    {
        if (state != State::Ready)
            return;
        bool allTriggers = true;
        std::vector<PortalSession::Shortcut> shortcuts = wanted(allTriggers);
        if (!allTriggers) {
            fallBack("a mouse button cannot be a shortcut of the desktop");
            return;
        }
        if (shortcuts == asked)
            return;
        asked = shortcuts;
        answered = false;
        triggers.clear();
        presses.clear();
        if (shortcuts.empty())
            session->close();
        else
            session->bind(shortcuts);
    }

    void activated(const std::string &id)
    {
        if (state != State::Ready || !answered || lifted > 0 || !triggers.count(id))
            return;
        if (!presses.activated(id, sinceStart.elapsed()))
            return;
        // From the event loop, as the X11 grab does: the callback may open windows.
        QMetaObject::invokeMethod(
            &context,
            [this, id] {
                const auto it =
                    std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.id == id; });
                if (it != entries.end() && it->callback && state == State::Ready) {
                    const MacroCallback callback = it->callback; // the callback may remove its own macro
                    callback();
                }
            },
            Qt::QueuedConnection);
    }

    HookHandle fallbackHook(HookHandle hook)
    {
        const auto it = fallbackHooks.find(hook);
        return it == fallbackHooks.end() ? 0 : it->second;
    }

    std::uint8_t installOnFallback(const Entry &e)
    {
        return fallback->installMacro(fallbackHook(e.hook), e.key, fallback->scrapMacro(), e.name,
                                      e.callback);
    }

    // From now on the X11 grab serves every hook and macro, for the rest of the run.
    void fallBack(const std::string &reason)
    {
        if (state == State::FallenBack)
            return;
        state = State::FallenBack;
        why = reason;
        session->close();
        asked.clear();
        answered = false;
        for (const HookHandle hook : hooks)
            fallbackHooks[hook] = fallback->installHook(windows[hook], settings[hook]);
        std::string problems;
        for (const Entry &e : entries)
            problems += installProblem(e, installOnFallback(e));
        sayOnce(problems);
    }

    std::string installProblem(const Entry &e, std::uint8_t result) const
    {
        if (!MacroInstall::failed(result))
            return {};
        int number = MacroMessage::kInstallMacro;
        if (result == MacroInstall::kHeldByOtherProgram)
            number = MacroMessage::kHeldByOtherProgram;
        else if (result == MacroInstall::kNotOnKeyboard)
            number = MacroMessage::kNotOnKeyboard;
        std::string text = fallback->loadMsg(number);
        if (const auto at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, engine.keyName(e.key));
        return " " + text;
    }

    // Once, and only when there is a hot key to speak of.
    void sayOnce(const std::string &more = {})
    {
        if (said || entries.empty())
            return;
        said = true;
        const std::string text = HotKeyRouteText::fallback(engine.keyName(entries.front().key), why,
                                                           fallback->hotKeysAvailable()) +
                                 more;
        tell(text);
    }

    void tell(const std::string &text)
    {
        if (!report) {
            unsaid.push_back(text);
            return;
        }
        QMetaObject::invokeMethod(
            &context, [this, text] { report(text); }, Qt::QueuedConnection);
    }
};

PortalMacroEngine::PortalMacroEngine(std::unique_ptr<MacroEngine> fallback, const QDBusConnection &bus)
    : d(std::make_unique<Private>(*this, std::move(fallback)))
{
    d->start(bus);
}

PortalMacroEngine::~PortalMacroEngine()
{
    d->session.reset(); // its session closed while the engine is whole
}

void PortalMacroEngine::setReport(Report report)
{
    d->report = std::move(report);
    std::vector<std::string> unsaid;
    unsaid.swap(d->unsaid);
    for (const std::string &text : unsaid)
        d->tell(text);
}

HookHandle PortalMacroEngine::installHook(MacroNotificationWindow *window, const HookSettings &settings)
{
    HookHandle fallbackHook = 0;
    if (d->state == Private::State::FallenBack) {
        fallbackHook = d->fallback->installHook(window, settings);
        if (fallbackHook == 0)
            return 0;
    }
    const HookHandle hook = ++d->lastHook;
    d->hooks.insert(hook);
    d->windows[hook] = window;
    d->settings[hook] = settings;
    if (fallbackHook != 0)
        d->fallbackHooks[hook] = fallbackHook;
    return hook;
}

void PortalMacroEngine::uninstallHook(HookHandle &hook)
{
    std::erase_if(d->entries, [&](const Private::Entry &e) { return e.hook == hook; });
    if (HookHandle fallbackHook = d->fallbackHook(hook); fallbackHook != 0)
        d->fallback->uninstallHook(fallbackHook);
    d->fallbackHooks.erase(hook);
    d->windows.erase(hook);
    d->settings.erase(hook);
    d->hooks.erase(hook);
    hook = 0;
    d->queueReconcile();
}

std::uint8_t PortalMacroEngine::installMacro(HookHandle hook, KeyCode key, Macro *, const std::string &name,
                                             MacroCallback callback)
{
    if (hook == 0 || d->hooks.count(hook) == 0 || possibleKeyIndex(key) < 0)
        return MacroInstall::kFailed;
    // One macro per key, as with the grab: a key registered again replaces the earlier macro.
    std::erase_if(d->entries, [&](const Private::Entry &e) { return e.key == key; });
    Private::Entry e{hook, key, name.substr(0, kMaxMacroName),
                     PortalTrigger::shortcutId(name.substr(0, kMaxMacroName)), std::move(callback)};
    d->entries.push_back(e);
    if (d->state == Private::State::FallenBack) {
        d->sayOnce();
        return d->installOnFallback(e);
    }
    d->queueReconcile();
    return MacroInstall::kInstalled;
}

std::optional<std::uint8_t> PortalMacroEngine::virtualKeyOfScanCode(std::uint32_t scanCode) const
{
    return d->fallback->virtualKeyOfScanCode(scanCode);
}

bool PortalMacroEngine::hotKeysAvailable() const
{
    return d->state != Private::State::FallenBack || d->fallback->hotKeysAvailable();
}

bool PortalMacroEngine::mousePresent() const
{
    if (d->fallback->hotKeysAvailable())
        return d->fallback->mousePresent();
    // Without X11, the pointing devices the toolkit was told of.
    const auto devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [](const QInputDevice *device) {
        return device->type() == QInputDevice::DeviceType::Mouse ||
               device->type() == QInputDevice::DeviceType::TouchPad;
    });
}

void PortalMacroEngine::liftGrabs()
{
    // The desktop keeps its shortcut while the chooser has the focus; its presses are not acted on.
    ++d->lifted;
    d->fallback->liftGrabs();
}

void PortalMacroEngine::restoreGrabs()
{
    if (d->lifted == 0)
        return;
    --d->lifted;
    d->fallback->restoreGrabs();
}

HotKeyRoute PortalMacroEngine::route() const
{
    HotKeyRoute route;
    switch (d->state) {
    case Private::State::FallenBack:
        route.kind = HotKeyRoute::Kind::X11AfterDesktop;
        route.why = d->why;
        route.x11 = d->fallback->hotKeysAvailable();
        return route;
    case Private::State::Probing:
        route.kind = d->entries.empty() ? HotKeyRoute::Kind::Desktop : HotKeyRoute::Kind::DesktopWaiting;
        return route;
    case Private::State::Ready:
        break;
    }
    if (!d->asked.empty() && !d->answered) {
        route.kind = HotKeyRoute::Kind::DesktopWaiting;
        return route;
    }
    route.kind = HotKeyRoute::Kind::Desktop;
    for (const auto &shortcut : d->asked) {
        const auto it = d->triggers.find(shortcut.id);
        route.bound.emplace_back(shortcut.description, it == d->triggers.end() ? std::string() : it->second);
    }
    return route;
}
