// The X11 macro engine: passive grabs on the root window, their events read from Qt's connection.
#include "hotkey/x11/XcbMacroEngine.h"

#include "hotkey/VirtualKeys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T *r)
{
    return Reply<T>(r, &std::free);
}

constexpr std::uint32_t kNumLockSym = 0xFF7F;
constexpr std::uint32_t kAltSyms[] = {0xFFE9, 0xFFEA, 0xFFE7, 0xFFE8}; // Alt_L, Alt_R, Meta_L, Meta_R
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;
constexpr std::uint8_t kBadAccess = 10;
// Button state bits and the like in an event's state: only the modifiers say which grab it was.
constexpr std::uint16_t kModifierBits = 0xFF;
// X tells no one when a client lets go of a key, so a key another program holds is tried again this
// often (only while there is such a key).
constexpr int kHeldRetryMs = 2000;

} // namespace

struct XcbMacroEngine::Private : public QAbstractNativeEventFilter
{
    struct Entry
    {
        std::uint32_t id = 0;
        HookHandle hook = 0;
        KeyCode key = 0;
        std::string name;
        MacroCallback callback;
        // What is grabbed now, to let go of exactly that when the keymap has changed meanwhile.
        bool grabbed = false;
        bool heldElsewhere = false;          // refused because another program holds it: tried again
        std::vector<xcb_keycode_t> keycodes; // none for a mouse button
        std::vector<std::uint16_t> masks;
    };

    xcb_connection_t *c = nullptr;
    xcb_window_t root = XCB_NONE;
    QObject context; // queued callbacks die with the engine
    QTimer heldRetry;
    std::vector<Entry> entries;
    std::set<HookHandle> hooks;
    HookHandle lastHook = 0;
    std::uint32_t lastEntry = 0;
    int lifted = 0;
    bool remapQueued = false;

    // The keyboard map and where Alt and Num Lock sit among the modifiers.
    xcb_keycode_t minKeycode = 0;
    std::uint8_t keysymsPerKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;
    std::uint16_t altMask = XCB_MOD_MASK_1;
    std::uint16_t numLockMask = 0;
    std::uint8_t xkbFirstEvent = 0;

    // The keys held down now among ours, and the last release: an auto-repeated press comes either
    // while the key is still down or with the same time as the release just before it.
    std::set<xcb_keycode_t> down;
    xcb_keycode_t lastReleaseKey = 0;
    xcb_timestamp_t lastReleaseTime = 0;

    ~Private() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void init(xcb_connection_t *connection)
    {
        if (!connection || xcb_connection_has_error(connection))
            return;
        c = connection;
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char name[] = "XKEYBOARD";
        if (auto ext =
                reply(xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr));
            ext && ext->present)
            xkbFirstEvent = ext->first_event;
        loadKeymap();
        QCoreApplication::instance()->installNativeEventFilter(this);
        heldRetry.setInterval(kHeldRetryMs);
        QObject::connect(&heldRetry, &QTimer::timeout, &context, [this] { retryHeld(); });
    }

    void loadKeymap()
    {
        const xcb_setup_t *setup = xcb_get_setup(c);
        minKeycode = setup->min_keycode;
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        keysyms.clear();
        keysymsPerKeycode = 0;
        if (auto map = reply(
                xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, minKeycode, count), nullptr))) {
            keysymsPerKeycode = map->keysyms_per_keycode;
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
            keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
        }
        numLockMask = 0;
        altMask = 0;
        if (auto mods = reply(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr))) {
            const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(mods.get());
            const int perModifier = mods->keycodes_per_modifier;
            for (int mod = 0; mod < 8; ++mod) {
                for (int i = 0; i < perModifier; ++i) {
                    const xcb_keycode_t code = codes[mod * perModifier + i];
                    if (code == 0)
                        continue;
                    if (hasKeysym(code, kNumLockSym))
                        numLockMask |= static_cast<std::uint16_t>(1 << mod);
                    // Alt among Mod1 .. Mod5; the first such modifier is Alt.
                    if (mod >= 3 && altMask == 0 &&
                        std::any_of(std::begin(kAltSyms), std::end(kAltSyms),
                                    [&](std::uint32_t s) { return hasKeysym(code, s); }))
                        altMask = static_cast<std::uint16_t>(1 << mod);
                }
            }
        }
        if (altMask == 0)
            altMask = XCB_MOD_MASK_1;
    }

    bool hasKeysym(xcb_keycode_t code, xcb_keysym_t sym) const
    {
        const std::size_t first = static_cast<std::size_t>(code - minKeycode) * keysymsPerKeycode;
        for (std::size_t i = first; i < first + keysymsPerKeycode && i < keysyms.size(); ++i) {
            if (keysyms[i] == sym)
                return true;
        }
        return false;
    }

    // The keys that make the keysym: those with it unshifted, else those with it at any level.
    std::vector<xcb_keycode_t> keycodesOf(xcb_keysym_t sym) const
    {
        std::vector<xcb_keycode_t> result;
        if (keysymsPerKeycode == 0)
            return result;
        const std::size_t count = keysyms.size() / keysymsPerKeycode;
        for (std::size_t k = 0; k < count; ++k) {
            if (keysyms[k * keysymsPerKeycode] == sym)
                result.push_back(static_cast<xcb_keycode_t>(minKeycode + k));
        }
        if (result.empty()) {
            for (std::size_t k = 0; k < count; ++k) {
                if (hasKeysym(static_cast<xcb_keycode_t>(minKeycode + k), sym))
                    result.push_back(static_cast<xcb_keycode_t>(minKeycode + k));
            }
        }
        return result;
    }

    std::uint16_t modifierMask(KeyCode key) const
    {
        const std::uint8_t flags = Key::modifiers(key);
        std::uint16_t mask = 0;
        if (flags & Key::kCtrl)
            mask |= XCB_MOD_MASK_CONTROL;
        if (flags & Key::kAlt)
            mask |= altMask;
        if (flags & Key::kShift)
            mask |= XCB_MOD_MASK_SHIFT;
        return mask;
    }

    std::uint16_t relevantModifiers() const { return XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | altMask; }

    // The key's modifiers with Caps Lock and Num Lock off and on, so the hot key works in every state.
    std::vector<std::uint16_t> lockVariants(KeyCode key) const
    {
        const std::uint16_t base = modifierMask(key);
        std::vector<std::uint16_t> masks{base, static_cast<std::uint16_t>(base | XCB_MOD_MASK_LOCK)};
        if (numLockMask != 0) {
            masks.push_back(base | numLockMask);
            masks.push_back(base | numLockMask | XCB_MOD_MASK_LOCK);
        }
        return masks;
    }

    std::uint8_t grab(Entry &e)
    {
        const std::uint8_t vk = Key::virtualKey(e.key);
        const std::uint8_t button = VirtualKeys::mouseButton(vk);
        e.heldElsewhere = false;
        std::vector<xcb_keycode_t> keycodes;
        if (button == 0) {
            const std::uint32_t sym = VirtualKeys::keysym(vk);
            keycodes = sym ? keycodesOf(sym) : std::vector<xcb_keycode_t>{};
            if (keycodes.empty())
                return sym ? MacroInstall::kNotOnKeyboard : MacroInstall::kFailed;
        }
        e.masks = lockVariants(e.key);
        e.keycodes = keycodes;
        std::vector<xcb_void_cookie_t> cookies;
        for (const std::uint16_t mask : e.masks) {
            if (button != 0) {
                // Synchronous: the press waits until it is replayed to the window under the pointer,
                // so the click still does what it does there.
                cookies.push_back(xcb_grab_button_checked(
                    c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                    XCB_GRAB_MODE_SYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, button, mask));
                continue;
            }
            for (const xcb_keycode_t code : keycodes)
                cookies.push_back(
                    xcb_grab_key_checked(c, 0, root, mask, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        e.grabbed = true;
        std::uint8_t result = MacroInstall::kInstalled;
        for (const auto cookie : cookies) {
            if (auto error = reply(xcb_request_check(c, cookie))) {
                if (result == MacroInstall::kInstalled || error->error_code == kBadAccess)
                    result = error->error_code == kBadAccess ? MacroInstall::kHeldByOtherProgram
                                                             : MacroInstall::kFailed;
            }
        }
        if (result != MacroInstall::kInstalled)
            ungrab(e); // lets go of the variants that were granted
        e.heldElsewhere = result == MacroInstall::kHeldByOtherProgram;
        return result;
    }

    // Runs the retry timer exactly while a key that another program held waits to be grabbed.
    void armHeldRetry()
    {
        const bool waiting = lifted == 0 && std::any_of(entries.begin(), entries.end(), [](const Entry &e) {
                                 return e.heldElsewhere && !e.grabbed;
                             });
        if (!waiting)
            heldRetry.stop();
        else if (!heldRetry.isActive())
            heldRetry.start();
    }

    void retryHeld()
    {
        for (Entry &e : entries) {
            if (e.heldElsewhere && !e.grabbed)
                grab(e);
        }
        xcb_flush(c);
        armHeldRetry();
    }

    void ungrab(Entry &e)
    {
        if (!e.grabbed)
            return;
        const std::uint8_t button = VirtualKeys::mouseButton(Key::virtualKey(e.key));
        for (const std::uint16_t mask : e.masks) {
            if (button != 0)
                xcb_ungrab_button(c, button, root, mask);
            for (const xcb_keycode_t code : e.keycodes)
                xcb_ungrab_key(c, code, root, mask);
        }
        e.grabbed = false;
        xcb_flush(c);
    }

    void ungrabAll()
    {
        for (Entry &e : entries)
            ungrab(e);
        down.clear();
    }

    // Every macro grabbed again: after the grabs were lifted, or when the keymap changed. A key that
    // the keyboard has lost waits for a keymap that has it; nothing is reported a second time.
    void grabAll()
    {
        for (Entry &e : entries)
            grab(e);
        xcb_flush(c);
        armHeldRetry();
    }

    void keymapChanged()
    {
        remapQueued = false;
        ungrabAll();
        loadKeymap();
        if (lifted == 0)
            grabAll();
    }

    void queueRemap()
    {
        if (remapQueued)
            return;
        remapQueued = true;
        QMetaObject::invokeMethod(
            &context, [this] { keymapChanged(); }, Qt::QueuedConnection);
    }

    void queueCallback(std::uint32_t id)
    {
        // From the event loop, not from inside Qt's event dispatch: the callback may open windows.
        QMetaObject::invokeMethod(
            &context,
            [this, id] {
                const auto it =
                    std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.id == id; });
                if (it != entries.end() && it->callback) {
                    const MacroCallback callback = it->callback; // the callback may remove its own macro
                    callback();
                }
            },
            Qt::QueuedConnection);
    }

    const Entry *match(xcb_keycode_t keycode, std::uint8_t button, std::uint16_t state) const
    {
        const std::uint16_t mods = state & kModifierBits & relevantModifiers();
        for (const Entry &e : entries) {
            if (!e.grabbed || modifierMask(e.key) != mods)
                continue;
            const std::uint8_t b = VirtualKeys::mouseButton(Key::virtualKey(e.key));
            if (button != 0
                    ? b == button
                    : b == 0 && std::find(e.keycodes.begin(), e.keycodes.end(), keycode) != e.keycodes.end())
                return &e;
        }
        return nullptr;
    }

    bool keyPress(const xcb_key_press_event_t *k)
    {
        if (k->event != root)
            return false;
        const bool repeated =
            down.count(k->detail) != 0 || (k->detail == lastReleaseKey && k->time == lastReleaseTime);
        down.insert(k->detail);
        if (!repeated) {
            if (const Entry *e = match(k->detail, 0, k->state))
                queueCallback(e->id);
        }
        return true;
    }

    bool keyRelease(const xcb_key_release_event_t *k)
    {
        if (k->event != root)
            return false;
        down.erase(k->detail);
        lastReleaseKey = k->detail;
        lastReleaseTime = k->time;
        return true;
    }

    bool buttonPress(const xcb_button_press_event_t *b)
    {
        if (b->event != root)
            return false;
        xcb_allow_events(c, XCB_ALLOW_REPLAY_POINTER, b->time);
        xcb_flush(c);
        if (const Entry *e = match(0, b->detail, b->state))
            queueCallback(e->id);
        return true;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const std::uint8_t type = event->response_type & 0x7F;
        switch (type) {
        case XCB_KEY_PRESS:
            return keyPress(reinterpret_cast<const xcb_key_press_event_t *>(event));
        case XCB_KEY_RELEASE:
            return keyRelease(reinterpret_cast<const xcb_key_release_event_t *>(event));
        case XCB_BUTTON_PRESS:
            return buttonPress(reinterpret_cast<const xcb_button_press_event_t *>(event));
        case XCB_BUTTON_RELEASE:
            return reinterpret_cast<const xcb_button_release_event_t *>(event)->event == root;
        case XCB_MAPPING_NOTIFY: {
            const auto *m = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
            if (m->request == XCB_MAPPING_KEYBOARD || m->request == XCB_MAPPING_MODIFIER)
                queueRemap();
            return false; // Qt reads the new map as well
        }
        default:
            // The keyboard extension tells of a new map in its own events (the second byte is their kind).
            if (xkbFirstEvent != 0 && type == xkbFirstEvent) {
                const std::uint8_t kind = reinterpret_cast<const std::uint8_t *>(event)[1];
                if (kind == kXkbNewKeyboardNotify || kind == kXkbMapNotify)
                    queueRemap();
            }
            return false;
        }
    }
};

XcbMacroEngine::XcbMacroEngine() : d(std::make_unique<Private>())
{
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (auto *x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        d->init(x11->connection());
}

XcbMacroEngine::~XcbMacroEngine()
{
    // Qt's connection goes with the application object; an engine outliving it has nothing to let go.
    d->heldRetry.stop();
    if (d->c && QCoreApplication::instance())
        d->ungrabAll();
}

HookHandle XcbMacroEngine::installHook(MacroNotificationWindow *, const HookSettings &)
{
    if (d->c && xcb_connection_has_error(d->c))
        return 0;
    const HookHandle hook = ++d->lastHook;
    d->hooks.insert(hook);
    return hook;
}

void XcbMacroEngine::uninstallHook(HookHandle &hook)
{
    auto &entries = d->entries;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->hook == hook) {
            if (d->c)
                d->ungrab(*it);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    d->hooks.erase(hook);
    hook = 0;
    if (d->c)
        d->armHeldRetry();
}

std::uint8_t XcbMacroEngine::installMacro(HookHandle hook, KeyCode key, Macro *, const std::string &name,
                                          MacroCallback callback)
{
    if (hook == 0 || d->hooks.count(hook) == 0 || possibleKeyIndex(key) < 0)
        return MacroInstall::kFailed;
    if (!d->c)
        return MacroInstall::kInstalled; // no X server: nothing to grab, nothing to report
    // One macro per key: a key registered again replaces the earlier macro.
    auto &entries = d->entries;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->key == key) {
            d->ungrab(*it);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    Private::Entry e;
    e.id = ++d->lastEntry;
    e.hook = hook;
    e.key = key;
    e.name = name.substr(0, kMaxMacroName);
    e.callback = std::move(callback);
    // While the chooser has the focus the key is only noted; it is grabbed when the focus leaves.
    std::uint8_t result = MacroInstall::kInstalled;
    if (d->lifted == 0)
        result = d->grab(e);
    xcb_flush(d->c);
    // A key the keyboard lacks waits for a keymap that has it, and one another program holds is
    // tried again until that program lets go: either is reported once, here.
    if (result == MacroInstall::kInstalled || result == MacroInstall::kNotOnKeyboard ||
        result == MacroInstall::kHeldByOtherProgram)
        entries.push_back(std::move(e));
    d->armHeldRetry();
    return result;
}

std::optional<std::uint8_t> XcbMacroEngine::virtualKeyOfScanCode(std::uint32_t scanCode) const
{
    const std::size_t first = static_cast<std::size_t>(scanCode - d->minKeycode) * d->keysymsPerKeycode;
    if (!d->c || scanCode < d->minKeycode || first >= d->keysyms.size())
        return std::nullopt;
    return VirtualKeys::fromKeysym(d->keysyms[first]);
}

bool XcbMacroEngine::hotKeysAvailable() const
{
    return d->c != nullptr;
}

bool XcbMacroEngine::mousePresent() const
{
    if (!d->c)
        return false;
    // Every X server has a core pointer; a real one is a pointing device other than the XTEST one.
    xcb_generic_error_t *error = nullptr;
    auto devices = reply(
        xcb_input_xi_query_device_reply(d->c, xcb_input_xi_query_device(d->c, XCB_INPUT_DEVICE_ALL), &error));
    std::free(error);
    if (!devices)
        return true;
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        if (it.data->type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER)
            continue;
        const std::string_view deviceName(xcb_input_xi_device_info_name(it.data), it.data->name_len);
        if (deviceName.find("XTEST") == std::string_view::npos)
            return true;
    }
    return false;
}

void XcbMacroEngine::liftGrabs()
{
    if (d->lifted++ == 0 && d->c) {
        d->ungrabAll();
        d->heldRetry.stop();
    }
}

void XcbMacroEngine::restoreGrabs()
{
    if (d->lifted == 0)
        return;
    if (--d->lifted == 0 && d->c)
        d->grabAll();
}
