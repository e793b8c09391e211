// The desktop over X11 (xcb): other programs' windows found by their process, asked to close or iconify;
// the active window and the decorated window's title kept from the property events, so a tick in which
// nothing changed asks the X server nothing.
#include "platform/desktop/XcbDesktop.h"

#include "common/Utf8.h"
#include "platform/FreeMemory.h"
#include "platform/FreeMemorySampler.h"
#include "platform/desktop/PropertyWatcher.h"
#include "platform/desktop/RootPropertyEvents.h"
#include "platform/desktop/TitleMark.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T *r)
{
    return Reply<T>(r, &std::free);
}

constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kSourcePager = 2; // the request comes on the user's behalf, not from the program

// A window's title properties and the mark of the clock that decorated it, if one did.
struct TitleState
{
    TitleProperties props;
    std::optional<TitleMark> mark;
    // False when the window has gone: the desktop can name the active window for a moment after it
    // closed, and its number is soon another window's (often the next copy of the same program's).
    bool exists = true;

    bool operator==(const TitleState &) const = default;
};

// The index of our mark among the properties whose own writes we count.
constexpr std::size_t kMark = 2;
// A mark longer than this is no mark of ours (in 32-bit units, as the server counts).
constexpr std::uint32_t kMarkUnits = 1 << 14;

// The text as Latin-1 bytes, when every character is one.
std::optional<std::string> utf8ToLatin1(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size() &&
                   (static_cast<std::uint8_t>(text[i + 1]) & 0xC0) == 0x80) {
            out += static_cast<char>(((b & 0x03) << 6) | (static_cast<std::uint8_t>(text[++i]) & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Compound text without its escape sequences: the Latin-1 it starts in covers the titles met in
// practice (a program with other scripts also sets _NET_WM_NAME, which is read first).
std::string compoundTextToUtf8(const std::vector<std::uint8_t> &bytes)
{
    std::vector<std::uint8_t> plain;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0x1B) {
            // ESC, intermediate bytes 0x20..0x2F, one final byte.
            while (i + 1 < bytes.size() && bytes[i + 1] >= 0x20 && bytes[i + 1] <= 0x2F)
                ++i;
            ++i;
            continue;
        }
        if (bytes[i] == 0x9B) { // CSI: parameters, then a final byte
            while (i + 1 < bytes.size() && (bytes[i + 1] < 0x40 || bytes[i + 1] > 0x7E))
                ++i;
            ++i;
            continue;
        }
        plain.push_back(bytes[i]);
    }
    return latin1ToUtf8(std::string_view(reinterpret_cast<const char *>(plain.data()), plain.size()));
}

} // namespace

struct XcbDesktop::Private
{
    xcb_connection_t *c = nullptr;
    xcb_atom_t netClientList = XCB_NONE;
    xcb_atom_t netWmPid = XCB_NONE;
    xcb_atom_t netCloseWindow = XCB_NONE;
    xcb_atom_t netSupported = XCB_NONE;
    xcb_atom_t wmProtocols = XCB_NONE;
    xcb_atom_t wmDeleteWindow = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    xcb_atom_t netActiveWindow = XCB_NONE;
    xcb_atom_t netWmName = XCB_NONE;
    xcb_atom_t utf8String = XCB_NONE;
    xcb_atom_t compoundText = XCB_NONE;
    xcb_atom_t titleMark = XCB_NONE;  // on a window whose title a clock decorates
    xcb_atom_t clockMark = XCB_NONE;  // on the window that stands for a clock while it runs
    xcb_atom_t titleClaim = XCB_NONE; // the selection the clock that decorates titles owns
    bool claimed = false;             // this clock owns it
    xcb_window_t self = XCB_NONE;     // this clock's window of that kind
    std::uint64_t run = 0;            // and the number of this run, which that window carries
    bool haveRes = false;
    std::string host;

    // What the property events keep up to date: the active window, the owner of the last window
    // asked about, and the watched window's title properties.
    std::optional<xcb_window_t> active;
    std::optional<std::pair<xcb_window_t, xcb_window_t>> owner;
    xcb_window_t watched = XCB_NONE;
    std::optional<std::uint32_t> watchedMask; // its event mask before we selected property events
    std::optional<TitleState> watchedState;
    // The events our own writes to the watched window will bring, per property (the two titles and
    // the mark): they tell nothing new.
    std::array<int, 3> echoes = {0, 0, 0};
    // Other clocks known to run, by window and run; a DestroyNotify tells when one ends.
    std::set<std::pair<xcb_window_t, std::uint64_t>> runningClocks;
    xcb_window_t titleOwner = XCB_NONE; // the window of the clock that decorates titles, when not this one

    // The windows whose titles were written: their own properties, and what was written into them.
    struct Kept
    {
        TitleProperties own;
        TitleProperties written;
    };
    std::map<xcb_window_t, Kept> kept;

    // What the listener is told of: another active window through the root's property events, selected
    // only then; the free memory through a sampler of its own, which wakes this thread only when the
    // whole percent has changed.
    Following following;
    std::unique_ptr<RootPropertyEvents> rootEvents;
    // Where it connects, the watcher receives those events on a thread of its own, and the toolkit's
    // thread hears only of what changed; without it they come through this connection.
    std::unique_ptr<PropertyWatcher> watcher;
    std::optional<std::string> watcherDisplay; // where the watcher connects, until it is started
    // The new active window's title as the watcher read it, good until it tells of a change.
    std::optional<std::pair<xcb_window_t, TitleProperties>> prefetched;
    FreeMemory freeMemory;
    std::unique_ptr<FreeMemorySampler> sampler;
    QTimer samplerEnd; // a quiet sampler's end

    std::function<void()> listener;
    QTimer notifyTimer;
    QElapsedTimer sinceTitleNotice;
    bool titleChanged = false;

    struct Watch
    {
        int pid = 0;
        std::chrono::steady_clock::time_point until;
        std::set<xcb_window_t> done;
    };
    std::vector<Watch> watches;
    std::unique_ptr<QTimer> watchTimer;

    void init(RootPropertyEvents::Connection whose, const std::optional<std::string> &display)
    {
        if (!c || xcb_connection_has_error(c)) {
            c = nullptr;
            return;
        }
        const char *names[] = {
            "_NET_CLIENT_LIST", "_NET_WM_PID",     "_NET_CLOSE_WINDOW",  "_NET_SUPPORTED", "WM_PROTOCOLS",
            "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "_NET_ACTIVE_WINDOW", "_NET_WM_NAME",   "UTF8_STRING",
            "COMPOUND_TEXT",    "_HORAVOX_TITLE",  "_HORAVOX_CLOCK",     "_HORAVOX_TITLES"};
        xcb_atom_t *atoms[] = {&netClientList,  &netWmPid,      &netCloseWindow,  &netSupported, &wmProtocols,
                               &wmDeleteWindow, &wmChangeState, &netActiveWindow, &netWmName,    &utf8String,
                               &compoundText,   &titleMark,     &clockMark,       &titleClaim};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (auto r = reply(xcb_intern_atom_reply(c, cookies[i], nullptr)))
                *atoms[i] = r->atom;
        }
        // The X-Resource extension tells the process of a window's client for certain, also for
        // programs that do not set _NET_WM_PID (the Xt ones: xclock, xmessage).
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_res_id);
        if (ext && ext->present) {
            auto version = reply(xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr));
            haveRes = version && (version->server_major > 1 || version->server_minor >= 2);
        }
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) == 0)
            host = name;
        // The root's property events tell of another active window, while that is followed.
        rootEvents = std::make_unique<RootPropertyEvents>(c, whose);
        watcherDisplay = display;
        samplerEnd.setSingleShot(true);
        samplerEnd.setInterval(kQuietSamplerMsec);
        QObject::connect(&samplerEnd, &QTimer::timeout, [this] { sampler.reset(); });
        makeClockWindow();
        notifyTimer.setSingleShot(true);
        notifyTimer.setTimerType(Qt::PreciseTimer); // a coarse one may come up to 5 % early
        QObject::connect(&notifyTimer, &QTimer::timeout, [this] { tellChanges(); });
        xcb_flush(c);
    }

    bool isRoot(xcb_window_t w) const
    {
        const auto all = roots();
        return std::ranges::find(all, w) != all.end();
    }

    // A request to another program's window, which may be gone by now: its error is dropped.
    void quietly(xcb_void_cookie_t cookie) const { xcb_discard_reply(c, cookie.sequence); }

    // A window that stands for this clock while it runs: a clock's mark names it, and the window goes
    // when the clock's connection does, however the clock ends.
    void makeClockWindow()
    {
        const auto all = roots();
        if (all.empty())
            return;
        self = xcb_generate_id(c);
        std::random_device random;
        run = std::uint64_t(random()) << 32 | random();
        const std::uint32_t overrideRedirect = 1;
        xcb_create_window(c, 0, self, all.front(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        const std::uint32_t value[2] = {static_cast<std::uint32_t>(run),
                                        static_cast<std::uint32_t>(run >> 32)};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, self, clockMark, XCB_ATOM_CARDINAL, 32, 2, value);
    }

    bool isSelf(const TitleMark &mark) const { return mark.clock == self && mark.run == run; }

    // One clock on a display decorates titles: the one that owns the selection. Two that wrote at the
    // same moment would each take the other's suffix for the window's own title. A clock that finds
    // another owner waits for that owner's window to go (its DestroyNotify), however the owner ends.
    bool claimTitles()
    {
        if (claimed)
            return true;
        if (self == XCB_NONE)
            return false;
        auto holder =
            reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, titleClaim), nullptr));
        if (holder && holder->owner != XCB_NONE && holder->owner != self) {
            waitForOwner(holder->owner);
            return false;
        }
        xcb_set_selection_owner(c, self, titleClaim, XCB_CURRENT_TIME);
        holder = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, titleClaim), nullptr));
        claimed = holder && holder->owner == self;
        if (!claimed && holder && holder->owner != XCB_NONE)
            waitForOwner(holder->owner);
        return claimed;
    }

    void waitForOwner(xcb_window_t clock)
    {
        if (clock == titleOwner)
            return;
        titleOwner = clock;
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        quietly(xcb_change_window_attributes_checked(c, clock, XCB_CW_EVENT_MASK, &mask));
        // Gone before the events were selected: the next write claims again.
        auto attrs = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, clock), nullptr));
        if (!attrs)
            titleOwner = XCB_NONE;
    }

    // Titles are no longer this clock's to decorate (switched off, or another clock took the selection
    // at the same moment): what it wrote is given back.
    void giveUpTitles(bool release)
    {
        for (auto it = kept.begin(); it != kept.end();) {
            const xcb_window_t w = it->first;
            const TitleState now = currentState(w);
            for (std::size_t i = 0; i < 2; ++i) {
                if (now.props[i] == it->second.written[i] && now.props[i] != it->second.own[i])
                    putProperty(w, i, it->second.own[i], now.props[i]);
            }
            if (now.mark && isSelf(*now.mark))
                putMark(w, std::nullopt);
            it = kept.erase(it);
        }
        if (release && claimed)
            xcb_set_selection_owner(c, XCB_NONE, titleClaim, XCB_CURRENT_TIME);
        claimed = false;
        xcb_flush(c);
    }

    // Whether the clock that a mark names still runs. Asked once per clock: after that its window's
    // DestroyNotify tells.
    bool clockRuns(const TitleMark &mark)
    {
        if (isSelf(mark))
            return true;
        if (runningClocks.contains({mark.clock, mark.run}))
            return true;
        // Selected first, so that an end after the question is told by an event.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        quietly(xcb_change_window_attributes_checked(c, mark.clock, XCB_CW_EVENT_MASK, &mask));
        auto r = property(mark.clock, clockMark, XCB_ATOM_CARDINAL, 2);
        if (!r || r->type != XCB_ATOM_CARDINAL || r->format != 32 ||
            xcb_get_property_value_length(r.get()) != 8)
            return false;
        const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(r.get()));
        if ((std::uint64_t(v[1]) << 32 | v[0]) != mark.run)
            return false;
        runningClocks.insert({mark.clock, mark.run});
        return true;
    }

    // Both title properties, whole, and the mark, with one round trip (two when a title is longer
    // than 4 KiB).
    TitleState titleState(xcb_window_t w) const
    {
        const xcb_atom_t atoms[2] = {netWmName, XCB_ATOM_WM_NAME};
        std::uint32_t length[2] = {1024, 1024};
        TitleState state;
        TitleProperties &result = state.props;
        const auto markCookie = xcb_get_property(c, 0, w, titleMark, titleMark, 0, kMarkUnits);
        for (int pass = 0; pass < 2; ++pass) {
            xcb_get_property_cookie_t cookies[2];
            for (std::size_t i = 0; i < 2; ++i)
                cookies[i] = xcb_get_property(c, 0, w, atoms[i], XCB_GET_PROPERTY_TYPE_ANY, 0, length[i]);
            if (pass == 0) {
                const auto markReply = reply(xcb_get_property_reply(c, markCookie, nullptr));
                // A window that exists answers, with no property when it has none.
                state.exists = markReply != nullptr;
                state.mark = decodeMark(markReply);
            }
            bool more = false;
            for (std::size_t i = 0; i < 2; ++i) {
                auto r = reply(xcb_get_property_reply(c, cookies[i], nullptr));
                TitleProperty &p = result[i];
                p = TitleProperty();
                if (!r || r->type == XCB_NONE)
                    continue;
                p.present = true;
                p.type = r->type;
                p.format = r->format;
                const auto *v = static_cast<const std::uint8_t *>(xcb_get_property_value(r.get()));
                p.bytes.assign(v, v + xcb_get_property_value_length(r.get()));
                if (r->bytes_after > 0) {
                    length[i] = static_cast<std::uint32_t>((p.bytes.size() + r->bytes_after + 3) / 4);
                    more = true;
                }
            }
            if (!more)
                break;
        }
        return state;
    }

    std::optional<TitleMark> decodeMark(const Reply<xcb_get_property_reply_t> &r) const
    {
        if (!r || r->type != titleMark || r->format != 8 || r->bytes_after != 0)
            return std::nullopt;
        return TitleMark::decode(static_cast<const std::uint8_t *>(xcb_get_property_value(r.get())),
                                 static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    }

    // The mark stands over the window's own title while the title shows what the mark's clock wrote.
    bool decoratedAsMarked(const TitleState &state) const
    {
        return state.mark && titleText(state.props) == state.mark->written;
    }

    std::string titleText(const TitleProperties &props) const
    {
        const TitleProperty &net = props[kNetWmName];
        const TitleProperty &wm = props[kWmName];
        const TitleProperty &p = net.present && net.format == 8 ? net : wm;
        if (!p.present || p.format != 8)
            return {};
        // A text property may hold a list: the title is its first entry.
        const auto end = std::find(p.bytes.begin(), p.bytes.end(), std::uint8_t(0));
        const std::vector<std::uint8_t> bytes(p.bytes.begin(), end);
        if (&p == &net || p.type == utf8String)
            return std::string(bytes.begin(), bytes.end());
        if (p.type == compoundText)
            return compoundTextToUtf8(bytes);
        return latin1ToUtf8(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    }

    TitleProperty encodeTitle(std::size_t which, const std::string &title, const TitleProperty &own) const
    {
        TitleProperty p;
        p.present = true;
        p.type = utf8String;
        std::string bytes = title;
        // WM_NAME keeps the Latin-1 STRING a program gave it, while the title can be written in it.
        if (which == kWmName && !(own.present && own.type == utf8String)) {
            if (const auto latin1 = utf8ToLatin1(title)) {
                p.type = XCB_ATOM_STRING;
                bytes = *latin1;
            }
        }
        p.bytes.assign(bytes.begin(), bytes.end());
        return p;
    }

    // The title properties and the mark as they are now: known for the watched window while no event
    // says otherwise.
    TitleState currentState(xcb_window_t w)
    {
        if (w == watched && watchedState)
            return *watchedState;
        TitleState now;
        if (prefetched && prefetched->first == w) {
            // The watcher read the titles ahead; the mark is read now.
            now.props = prefetched->second;
            const auto markReply = property(w, titleMark, titleMark, kMarkUnits);
            now.exists = markReply != nullptr;
            now.mark = decodeMark(markReply);
        } else {
            now = titleState(w);
        }
        if (w == watched)
            watchedState = now;
        return now;
    }

    void putMark(xcb_window_t w, const std::optional<TitleMark> &mark)
    {
        if (mark) {
            const auto bytes = mark->encode();
            quietly(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, w, titleMark, titleMark, 8,
                                                static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        } else {
            quietly(xcb_delete_property_checked(c, w, titleMark));
        }
        if (w == watched) {
            // A watcher of its own follows titles only, so no event of a mark reaches it.
            if (!watcher)
                ++echoes[kMark];
            if (watchedState)
                watchedState->mark = mark;
        }
    }

    // Replaces one property (deletes it when p is absent); `was` is what it holds now.
    void putProperty(xcb_window_t w, std::size_t which, const TitleProperty &p, const TitleProperty &was)
    {
        const xcb_atom_t atom = which == kNetWmName ? netWmName : xcb_atom_t(XCB_ATOM_WM_NAME);
        if (!p.present && !was.present)
            return;
        if (!p.present) {
            quietly(xcb_delete_property_checked(c, w, atom));
        } else {
            const auto units = static_cast<std::uint32_t>(p.bytes.size() / std::max(1, p.format / 8));
            quietly(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, w, atom, p.type, p.format, units,
                                                p.bytes.data()));
        }
        if (prefetched && prefetched->first == w)
            prefetched.reset(); // what was read ahead is no longer there
        if (w == watched) {
            if (watcher)
                watcher->expectEcho(w, static_cast<int>(which));
            else
                ++echoes[which];
            if (watchedState)
                watchedState->props[which] = p;
        }
    }

    void selectPropertyEvents(xcb_window_t w)
    {
        if (watcher) {
            watcher->watch(w);
            return;
        }
        auto attrs = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (!attrs || (attrs->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
            return;
        watchedMask = attrs->your_event_mask;
        const std::uint32_t mask = attrs->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        quietly(xcb_change_window_attributes_checked(c, w, XCB_CW_EVENT_MASK, &mask));
    }

    void unwatch()
    {
        if (watcher)
            watcher->watch(XCB_NONE);
        if (watched && watchedMask)
            quietly(xcb_change_window_attributes_checked(c, watched, XCB_CW_EVENT_MASK, &*watchedMask));
        watched = XCB_NONE;
        watchedMask.reset();
        watchedState.reset();
        echoes = {0, 0, 0};
    }

    void handleEvent(const xcb_generic_event_t *event)
    {
        if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY) {
            const auto *e = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
            // Another clock has ended: the titles, and the window it decorated, are this clock's now.
            const auto ended =
                std::erase_if(runningClocks, [&](const auto &clock) { return clock.first == e->window; });
            const bool decorator = e->window == titleOwner && titleOwner != XCB_NONE;
            if (decorator)
                titleOwner = XCB_NONE;
            if (decorator ||
                (ended > 0 && watchedState && watchedState->mark && watchedState->mark->clock == e->window))
                notifyTimer.start(0);
            return;
        }
        if ((event->response_type & 0x7F) == XCB_SELECTION_CLEAR) {
            const auto *e = reinterpret_cast<const xcb_selection_clear_event_t *>(event);
            if (e->selection == titleClaim && e->owner == self && claimed) {
                giveUpTitles(false);
                notifyTimer.start(0);
            }
            return;
        }
        // With a watcher its own connection gets the events that matter (the toolkit's connection still
        // sees some of them: the root's while the clock is active, its own windows' titles).
        if (watcher || (event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return;
        const auto *e = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (e->atom == netActiveWindow && isRoot(e->window)) {
            active.reset();
            owner.reset();
            // Another window is the user's at once.
            if (following.activeWindow)
                notifyTimer.start(0);
        } else if (watched && e->window == watched && e->atom == titleMark) {
            // Another clock's mark comes with its title, whose event tells; ours tells nothing.
            if (echoes[kMark] > 0)
                --echoes[kMark];
            else
                watchedState.reset();
        } else if (watched && e->window == watched && (e->atom == netWmName || e->atom == XCB_ATOM_WM_NAME)) {
            int &echo = echoes[e->atom == netWmName ? kNetWmName : kWmName];
            if (echo > 0) {
                // One of our own writes arriving: the properties are what we wrote. (Should the window
                // have written in between, the event of our write comes after and is taken for its.)
                --echo;
                return;
            }
            titleEvent();
        }
    }

    // The watcher is started when the active window is first followed, and kept from then on: while
    // nothing is followed its thread selects nothing and sleeps.
    void startWatcher()
    {
        if (watcher || !watcherDisplay)
            return;
        // Posted to this thread; a notice still on its way when the desktop goes is dropped with the
        // timer it is posted to.
        QTimer *to = &notifyTimer;
        watcher =
            std::make_unique<PropertyWatcher>(*watcherDisplay, [this, to](const PropertyWatcher::Notice &n) {
                QMetaObject::invokeMethod(
                    to, [this, n] { notice(n); }, Qt::QueuedConnection);
            });
        if (!watcher->available())
            watcher.reset();
        watcherDisplay.reset(); // tried once
    }

    // What the watcher tells, on this thread.
    void notice(const PropertyWatcher::Notice &n)
    {
        if (n.kind == PropertyWatcher::Notice::Kind::ActiveWindow) {
            active = n.window;
            owner.reset();
            prefetched.reset();
            if (n.window) {
                TitleProperties props;
                for (std::size_t i = 0; i < 2; ++i)
                    props[i] = {n.titles[i].present, n.titles[i].type, n.titles[i].format, n.titles[i].bytes};
                prefetched.emplace(n.window, props);
            }
            if (following.activeWindow)
                notifyTimer.start(0);
        } else {
            if (prefetched && prefetched->first == n.window)
                prefetched.reset();
            if (watched && n.window == watched)
                titleEvent();
        }
    }

    // The watched window has given itself a title.
    void titleEvent()
    {
        watchedState.reset();
        titleChanged = true;
        // A window that answers each decoration with its own title again would otherwise be
        // answered as fast as both can go.
        if (!notifyTimer.isActive()) {
            const qint64 since = sinceTitleNotice.isValid() ? sinceTitleNotice.elapsed() : kTitleAnswerMsec;
            notifyTimer.start(static_cast<int>(std::max<qint64>(0, kTitleAnswerMsec - since)));
        }
    }

    void tellChanges()
    {
        if (titleChanged)
            sinceTitleNotice.start();
        titleChanged = false;
        if (listener)
            listener();
    }

    std::vector<xcb_window_t> roots() const
    {
        std::vector<xcb_window_t> result;
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
            result.push_back(it.data->root);
        return result;
    }

    Reply<xcb_get_property_reply_t> property(xcb_window_t w, xcb_atom_t atom, xcb_atom_t type,
                                             std::uint32_t length = 1024) const
    {
        return reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, type, 0, length), nullptr));
    }

    std::vector<xcb_atom_t> atomList(xcb_window_t w, xcb_atom_t atom) const
    {
        auto r = property(w, atom, XCB_ATOM_ATOM);
        if (!r || r->format != 32)
            return {};
        const auto *v = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.get()));
        return std::vector<xcb_atom_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
    }

    // The client windows: the window manager's list, else the children of the root (no manager).
    std::vector<xcb_window_t> clientWindows() const
    {
        std::vector<xcb_window_t> result;
        for (const xcb_window_t root : roots()) {
            auto list = property(root, netClientList, XCB_ATOM_WINDOW, 1 << 16);
            if (list && list->format == 32 && list->value_len > 0) {
                const auto *v = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
                result.insert(result.end(), v, v + xcb_get_property_value_length(list.get()) / 4);
                continue;
            }
            auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
            if (!tree)
                continue;
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                auto attrs = reply(
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
                if (attrs && !attrs->override_redirect && attrs->map_state == XCB_MAP_STATE_VIEWABLE)
                    result.push_back(children[i]);
            }
        }
        return result;
    }

    std::optional<int> pidOfWindow(xcb_window_t w) const
    {
        if (haveRes) {
            xcb_res_client_id_spec_t spec{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            auto ids =
                reply(xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr));
            if (ids) {
                for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem;
                     xcb_res_client_id_value_next(&it)) {
                    if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                        xcb_res_client_id_value_value_length(it.data) >= 1)
                        return static_cast<int>(*xcb_res_client_id_value_value(it.data));
                }
            }
        }
        // The window's own word, trusted only when it comes from this machine.
        auto pid = property(w, netWmPid, XCB_ATOM_CARDINAL, 1);
        if (!pid || pid->format != 32 || pid->value_len < 1)
            return std::nullopt;
        auto machine = property(w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING);
        if (machine && machine->value_len > 0) {
            const std::string name(static_cast<const char *>(xcb_get_property_value(machine.get())),
                                   static_cast<std::size_t>(xcb_get_property_value_length(machine.get())));
            if (name.c_str() != host)
                return std::nullopt;
        }
        return static_cast<int>(*static_cast<const std::uint32_t *>(xcb_get_property_value(pid.get())));
    }

    std::vector<xcb_window_t> windowsOf(int pid) const
    {
        std::vector<xcb_window_t> result;
        if (pid <= 0)
            return result;
        for (const xcb_window_t w : clientWindows()) {
            if (pidOfWindow(w) == pid)
                result.push_back(w);
        }
        return result;
    }

    static xcb_client_message_event_t clientMessage(xcb_window_t w, xcb_atom_t type, std::uint32_t d0,
                                                    std::uint32_t d1)
    {
        xcb_client_message_event_t ev = {};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = type;
        ev.data.data32[0] = d0;
        ev.data.data32[1] = d1;
        return ev;
    }

    void sendToRoot(xcb_window_t w, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1) const
    {
        for (const xcb_window_t root : roots()) {
            const xcb_client_message_event_t ev = clientMessage(w, type, d0, d1);
            xcb_send_event(c, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&ev));
        }
    }

    bool close(xcb_window_t w) const
    {
        bool managerCloses = false;
        for (const xcb_window_t root : roots()) {
            const auto supported = atomList(root, netSupported);
            managerCloses = managerCloses || std::ranges::find(supported, netCloseWindow) != supported.end();
        }
        if (managerCloses) {
            sendToRoot(w, netCloseWindow, XCB_CURRENT_TIME, kSourcePager);
            return true;
        }
        // No window manager to ask: the window's own close request, when it takes one.
        const auto protocols = atomList(w, wmProtocols);
        if (std::ranges::find(protocols, wmDeleteWindow) == protocols.end())
            return false;
        const xcb_client_message_event_t ev = clientMessage(w, wmProtocols, wmDeleteWindow, XCB_CURRENT_TIME);
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
        return true;
    }

    void pollWatches()
    {
        const auto now = std::chrono::steady_clock::now();
        for (auto &watch : watches) {
            for (const xcb_window_t w : windowsOf(watch.pid)) {
                if (watch.done.insert(w).second)
                    sendToRoot(w, wmChangeState, kIconicState, 0);
            }
        }
        xcb_flush(c);
        std::erase_if(watches, [&](const Watch &w) { return now >= w.until; });
        if (watches.empty())
            watchTimer->stop();
    }
};

class XcbDesktop::EventFilter : public QAbstractNativeEventFilter
{
public:
    explicit EventFilter(Private &desktop) : m_d(desktop) {}
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "xcb_generic_event_t")
            m_d.handleEvent(static_cast<const xcb_generic_event_t *>(message));
        return false; // the toolkit sees every event as well
    }

private:
    Private &m_d;
};

XcbDesktop::XcbDesktop() : d(std::make_unique<Private>())
{
    // A plain QCoreApplication (or none) has no X connection.
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (auto *x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        d->c = x11->connection();
    // The toolkit's display; a watcher of its own on it when it is one the toolkit did not override.
    std::optional<std::string> display;
    if (d->c)
        display = qEnvironmentVariable("DISPLAY").toStdString();
    d->init(RootPropertyEvents::Connection::Toolkit, display);
    if (d->c) {
        m_filter = std::make_unique<EventFilter>(*d);
        QCoreApplication::instance()->installNativeEventFilter(m_filter.get());
    }
}

XcbDesktop::XcbDesktop(xcb_connection_t *connection, std::optional<std::string> display)
    : d(std::make_unique<Private>())
{
    d->c = connection;
    d->init(RootPropertyEvents::Connection::Caller, display);
}

XcbDesktop::~XcbDesktop()
{
    if (m_filter && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
    d->sampler.reset();
    if (d->c) {
        d->unwatch();
        d->watcher.reset();
        d->rootEvents.reset();
        if (d->self)
            xcb_destroy_window(d->c, d->self);
        xcb_flush(d->c);
    }
}

bool XcbDesktop::available() const
{
    return d->c != nullptr;
}

std::vector<unsigned> XcbDesktop::windowsOfProcess(int pid)
{
    if (!d->c)
        return {};
    const auto windows = d->windowsOf(pid);
    return std::vector<unsigned>(windows.begin(), windows.end());
}

int XcbDesktop::closeWindowsOfProcess(int pid)
{
    if (!d->c)
        return 0;
    int asked = 0;
    for (const xcb_window_t w : d->windowsOf(pid))
        asked += d->close(w) ? 1 : 0;
    xcb_flush(d->c);
    return asked;
}

void XcbDesktop::minimizeWindowsOfProcess(int pid)
{
    if (!d->c || pid <= 0)
        return;
    d->watches.push_back(
        {pid, std::chrono::steady_clock::now() + std::chrono::milliseconds(kMinimizeWatchMsec), {}});
    if (!d->watchTimer) {
        d->watchTimer = std::make_unique<QTimer>();
        d->watchTimer->setInterval(50);
        QObject::connect(d->watchTimer.get(), &QTimer::timeout, [this] { d->pollWatches(); });
    }
    d->watchTimer->start();
    d->pollWatches();
}

WindowId XcbDesktop::activeWindow()
{
    if (!d->c)
        return 0;
    if (!d->active) {
        xcb_window_t found = XCB_NONE;
        for (const xcb_window_t root : d->roots()) {
            auto r = d->property(root, d->netActiveWindow, XCB_ATOM_WINDOW, 1);
            if (r && r->format == 32 && r->value_len >= 1)
                found = *static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
            if (found)
                break;
        }
        d->active = d->isRoot(found) ? XCB_NONE : found;
    }
    return *d->active;
}

WindowId XcbDesktop::ownerWindow(WindowId window)
{
    if (!d->c || !window)
        return 0;
    if (d->owner && d->owner->first == window)
        return d->owner->second;
    xcb_window_t owner = XCB_NONE;
    auto r = d->property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    if (r && r->format == 32 && r->value_len >= 1) {
        const xcb_window_t transientFor = *static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
        // Only a window the manager lists is a program's window (some toolkits name the root or a
        // hidden leader window).
        for (const xcb_window_t root : d->roots()) {
            auto list = d->property(root, d->netClientList, XCB_ATOM_WINDOW, 1 << 16);
            if (!list || list->format != 32)
                continue;
            const auto *v = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
            const int n = xcb_get_property_value_length(list.get()) / 4;
            if (transientFor && std::find(v, v + n, transientFor) != v + n)
                owner = transientFor;
        }
    }
    d->owner.emplace(window, owner);
    return owner;
}

std::string XcbDesktop::windowTitle(WindowId window)
{
    if (!d->c || !window)
        return {};
    return d->titleText(d->currentState(window).props);
}

std::string XcbDesktop::ownWindowTitle(WindowId window)
{
    if (!d->c || !window)
        return {};
    const TitleState now = d->currentState(window);
    return d->titleText(d->decoratedAsMarked(now) ? now.mark->own : now.props);
}

void XcbDesktop::setWindowTitle(WindowId window, const std::string &title)
{
    if (!d->c || !window)
        return;
    // Another clock on this display decorates titles: they stay that clock's while it runs.
    if (!d->claimTitles())
        return;
    const TitleState now = d->currentState(window);
    if (!now.exists) {
        // Written now, the title could land on the window that gets the number next, over the title
        // it is just giving itself, and the give-back would then take that title away.
        d->kept.erase(window);
        return;
    }
    const bool marked = d->decoratedAsMarked(now);
    auto [it, first] = d->kept.try_emplace(window);
    Private::Kept &kept = it->second;
    if (marked && (first || now.props != kept.written)) {
        // What shows is a clock's decoration (this clock's before a restart, or one that has ended):
        // the window's own title is the one the mark keeps.
        kept.own = now.mark->own;
    } else {
        for (std::size_t i = 0; i < 2; ++i) {
            // What the window holds that we did not write there, it has given itself.
            if (first || now.props[i] != kept.written[i])
                kept.own[i] = now.props[i];
        }
    }
    // The title goes into the properties the window names itself with; one that names itself with
    // neither gets both.
    const bool neither = !kept.own[kNetWmName].present && !kept.own[kWmName].present;
    TitleProperties written;
    for (std::size_t i = 0; i < 2; ++i)
        written[i] = neither || kept.own[i].present ? d->encodeTitle(i, title, kept.own[i]) : now.props[i];
    // The mark goes first: a clock that sees the new title finds the mark that tells what it is.
    const TitleMark mark{d->self, d->run, d->titleText(written), kept.own};
    if (now.mark != mark)
        d->putMark(window, mark);
    for (std::size_t i = 0; i < 2; ++i) {
        kept.written[i] = written[i];
        if (neither || kept.own[i].present)
            d->putProperty(window, i, written[i], now.props[i]);
    }
    xcb_flush(d->c);
}

void XcbDesktop::restoreWindowTitle(WindowId window)
{
    if (!d->c || !window)
        return;
    const auto it = d->kept.find(window);
    if (it == d->kept.end())
        return;
    const TitleState now = d->currentState(window);
    // Another clock took the window over after this one's last write (this one had seemed to end):
    // the title is that clock's to give back.
    const bool taken = d->decoratedAsMarked(now) && !d->isSelf(*now.mark) && d->clockRuns(*now.mark);
    if (!taken) {
        for (std::size_t i = 0; i < 2; ++i) {
            // A property the window has set again since our write is its own already.
            if (now.props[i] == it->second.written[i] && now.props[i] != it->second.own[i])
                d->putProperty(window, i, it->second.own[i], now.props[i]);
        }
        if (now.mark && d->isSelf(*now.mark))
            d->putMark(window, std::nullopt);
    }
    d->kept.erase(it);
    xcb_flush(d->c);
}

void XcbDesktop::giveBackLeftTitles()
{
    if (!d->c)
        return;
    const auto windows = d->clientWindows();
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t w : windows)
        cookies.push_back(xcb_get_property(d->c, 0, w, d->titleMark, d->titleMark, 0, 1));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // Only the few marked windows are read whole.
        auto r = reply(xcb_get_property_reply(d->c, cookies[i], nullptr));
        if (!r || r->type != d->titleMark)
            continue;
        const xcb_window_t w = windows[i];
        const TitleState now = d->titleState(w);
        if (now.mark && d->clockRuns(*now.mark))
            continue;
        // A clock that ended without giving the title back: the window gets its own again, unless it
        // has given itself another since; either way the mark goes.
        if (d->decoratedAsMarked(now)) {
            for (std::size_t p = 0; p < 2; ++p)
                d->putProperty(w, p, now.mark->own[p], now.props[p]);
        }
        d->putMark(w, std::nullopt);
    }
    xcb_flush(d->c);
}

int XcbDesktop::freeResourcesPercent()
{
    return d->sampler ? d->sampler->percent() : d->freeMemory.percent();
}

void XcbDesktop::follow(Following what)
{
    if (!d->c || what == d->following)
        return;
    // Not following the active window any more: this clock decorates nothing, and another may.
    if (!what.activeWindow && d->claimed)
        d->giveUpTitles(true);
    if (what.activeWindow && !d->following.activeWindow) {
        // Nothing was told while not followed: what was kept may be old.
        d->active.reset();
        d->owner.reset();
    }
    d->following = what;
    if (what.activeWindow)
        d->startWatcher();
    if (d->watcher)
        d->watcher->followActiveWindow(what.activeWindow);
    else
        d->rootEvents->follow(what.activeWindow);
    if (what.freeResources) {
        d->samplerEnd.stop();
        if (d->sampler) {
            d->sampler->setQuiet(false);
        } else {
            // Posted to this thread, where the listener runs; a notice still on its way when the desktop
            // goes is dropped with the timer it is posted to.
            QTimer *notify = &d->notifyTimer;
            d->sampler = std::make_unique<FreeMemorySampler>([notify](int) {
                QMetaObject::invokeMethod(
                    notify,
                    [notify] {
                        if (!notify->isActive())
                            notify->start(0);
                    },
                    Qt::QueuedConnection);
            });
        }
    } else if (d->sampler && what.activeWindow) {
        // No window shows them for now (the focus moving between windows passes through none): the
        // sampler goes quiet, and its thread ends only if it stays so.
        d->sampler->setQuiet(true);
        d->samplerEnd.start();
    } else {
        d->samplerEnd.stop();
        d->sampler.reset();
    }
}

void XcbDesktop::setTitleListener(std::function<void()> listener)
{
    d->listener = std::move(listener);
    if (!d->listener)
        d->notifyTimer.stop();
}

void XcbDesktop::watchTitle(WindowId window)
{
    if (!d->c || window == d->watched)
        return;
    d->unwatch();
    if (window) {
        d->watched = window;
        d->selectPropertyEvents(window);
    }
    xcb_flush(d->c);
}

void XcbDesktop::processPendingEvents()
{
    if (!d->c)
        return;
    while (xcb_generic_event_t *event = xcb_poll_for_event(d->c)) {
        d->handleEvent(event);
        std::free(event);
    }
}
