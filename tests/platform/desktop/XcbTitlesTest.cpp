// The xcb desktop's titles on a real X server: read, written and given back exactly, the active window
// and a dialog's owner, the property events, and no request while nothing changes.
#include "platform/desktop/XcbDesktop.h"
#include "tests/support/TestCoreApplication.h"
#include "tests/support/XServer.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct Property
{
    xcb_atom_t type;
    std::uint8_t format;
    std::string bytes;
    bool operator==(const Property &) const = default;
};

// An X server without a window manager, the desktop on the test's connection to it, and another
// program on a connection of its own, with its own windows. The desktop receives the events it follows
// on a watcher's connection of its own (true), or on the test's connection (false, where the watcher
// cannot connect).
class TitlesTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        testCoreApplication();
        const std::string failure = m_server.start(WindowManager::None);
        if (!failure.empty())
            GTEST_SKIP() << failure;
        m_connection = m_server.connection();
        m_program = xcb_connect(m_server.display().c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(m_program));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_program)).data->root;
        m_desktop = GetParam() ? std::make_unique<XcbDesktop>(m_connection, m_server.display())
                               : std::make_unique<XcbDesktop>(m_connection);
        m_desktop->setTitleListener([this] { ++m_told; });
        m_desktop->follow({.activeWindow = true});
    }
    void TearDown() override
    {
        m_desktop.reset();
        if (m_program)
            xcb_disconnect(m_program);
    }

    xcb_atom_t atom(const char *name)
    {
        auto *r =
            xcb_intern_atom_reply(m_program, xcb_intern_atom(m_program, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    }
    xcb_window_t window()
    {
        const xcb_window_t w = xcb_generate_id(m_program);
        xcb_create_window(m_program, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        // Made before the desktop's connection names it: a select on a window the server has not
        // made yet fails, and the test would wait for events that never come.
        sync();
        return w;
    }
    void set(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string &bytes)
    {
        xcb_change_property(m_program, XCB_PROP_MODE_REPLACE, w, property, type, 8,
                            static_cast<std::uint32_t>(bytes.size()), bytes.data());
        sync();
    }
    void setWindows(xcb_window_t w, xcb_atom_t property, std::vector<xcb_window_t> windows)
    {
        xcb_change_property(m_program, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(windows.size()), windows.data());
        sync();
    }
    void sync() { std::free(xcb_get_input_focus_reply(m_program, xcb_get_input_focus(m_program), nullptr)); }
    // The desktop's writes have reached the server before the program acts again.
    void syncDesktop()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    std::optional<Property> get(xcb_window_t w, xcb_atom_t property)
    {
        auto *r = xcb_get_property_reply(
            m_program, xcb_get_property(m_program, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
            nullptr);
        std::optional<Property> p;
        if (r && r->type != XCB_NONE)
            p = Property{r->type, r->format,
                         std::string(static_cast<const char *>(xcb_get_property_value(r)),
                                     static_cast<std::size_t>(xcb_get_property_value_length(r)))};
        std::free(r);
        return p;
    }
    std::vector<xcb_atom_t> propertyNames(xcb_window_t w)
    {
        auto *r = xcb_list_properties_reply(m_program, xcb_list_properties(m_program, w), nullptr);
        std::vector<xcb_atom_t> names;
        if (r)
            names.assign(xcb_list_properties_atoms(r), xcb_list_properties_atoms(r) + r->atoms_len);
        std::free(r);
        std::ranges::sort(names);
        return names;
    }
    // Waits until the desktop has been told of a change (the events pass through its connection).
    bool told(int times)
    {
        return QTest::qWaitFor(
            [&] {
                m_desktop->processPendingEvents();
                return m_told >= times;
            },
            5000);
    }
    // The number of requests the desktop sends while fn runs.
    template <typename Fn> unsigned requestsDuring(Fn fn)
    {
        const unsigned before = xcb_get_input_focus(m_connection).sequence;
        fn();
        const unsigned after = xcb_get_input_focus(m_connection).sequence;
        std::free(xcb_get_input_focus_reply(m_connection, {after}, nullptr));
        std::free(xcb_get_input_focus_reply(m_connection, {before}, nullptr));
        return after - before - 1;
    }

    TestXServer m_server;
    xcb_connection_t *m_connection = nullptr;
    xcb_connection_t *m_program = nullptr;
    xcb_window_t m_root = XCB_NONE;
    std::unique_ptr<XcbDesktop> m_desktop;
    int m_told = 0;
};

TEST_P(TitlesTest, ATitleIsReadFromNetWmNameElseWmName)
{
    const xcb_atom_t netWmName = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    const xcb_window_t both = window(), latin1 = window(), compound = window(), none = window();
    set(both, netWmName, utf8, "Caf\u00e9 \u2014 notes");
    set(both, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Cafe - notes");
    set(latin1, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Caf\xe9");
    set(compound, XCB_ATOM_WM_NAME, atom("COMPOUND_TEXT"), "\x1b-Aplain\xe9");
    EXPECT_EQ(m_desktop->windowTitle(both), "Caf\u00e9 \u2014 notes");
    EXPECT_EQ(m_desktop->windowTitle(latin1), "Caf\u00e9");
    EXPECT_EQ(m_desktop->windowTitle(compound), "plain\u00e9");
    EXPECT_EQ(m_desktop->windowTitle(none), "");
    xcb_destroy_window(m_program, latin1);
    sync();
    EXPECT_EQ(m_desktop->windowTitle(latin1), "");
}

TEST_P(TitlesTest, AWrittenTitleIsGivenBackExactlyAsTheWindowHadIt)
{
    const xcb_atom_t netWmName = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    struct Case
    {
        const char *what;
        std::optional<std::string> net, wm;
        xcb_atom_t wmType;
    } cases[] = {
        {"both", "Editor \u2014 a.txt", "Editor - a.txt", XCB_ATOM_STRING},
        {"only WM_NAME", std::nullopt, "Caf\xe9", XCB_ATOM_STRING},
        {"only WM_NAME in UTF-8", std::nullopt, "Caf\u00e9", utf8},
        {"only _NET_WM_NAME", "Editor", std::nullopt, XCB_NONE},
        {"no title", std::nullopt, std::nullopt, XCB_NONE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const xcb_window_t w = window();
        if (c.net)
            set(w, netWmName, utf8, *c.net);
        if (c.wm)
            set(w, XCB_ATOM_WM_NAME, c.wmType, *c.wm);
        const auto names = propertyNames(w);
        const auto net = get(w, netWmName), wm = get(w, XCB_ATOM_WM_NAME);

        // Twice, the second as a new minute: the first write keeps the window's own title.
        m_desktop->setWindowTitle(w, "Window - 3:45 PM (72%)");
        EXPECT_EQ(m_desktop->windowTitle(w), "Window - 3:45 PM (72%)");
        m_desktop->setWindowTitle(w, "Window - 3:46 PM \u2026 (72%)");
        EXPECT_EQ(m_desktop->windowTitle(w), "Window - 3:46 PM \u2026 (72%)");
        // A program that names itself only in WM_NAME is not given a _NET_WM_NAME.
        if (c.wm && !c.net) {
            EXPECT_FALSE(get(w, netWmName));
        }

        m_desktop->restoreWindowTitle(w);
        syncDesktop();
        EXPECT_EQ(get(w, netWmName), net);
        EXPECT_EQ(get(w, XCB_ATOM_WM_NAME), wm);
        EXPECT_EQ(propertyNames(w), names);
    }
}

TEST_P(TitlesTest, ATitleTheWindowGivesItselfIsItsOwn)
{
    const xcb_atom_t netWmName = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    const xcb_window_t w = window();
    set(w, netWmName, utf8, "Editor");
    set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Editor (old)");
    m_desktop->setWindowTitle(w, "Editor - 3:45 PM");
    syncDesktop();
    // The program renames itself in _NET_WM_NAME only; the clock decorates the new title.
    set(w, netWmName, utf8, "Editor - b.txt");
    EXPECT_EQ(m_desktop->windowTitle(w), "Editor - b.txt");
    m_desktop->setWindowTitle(w, "Editor - b.txt - 3:45 PM");
    m_desktop->restoreWindowTitle(w);
    syncDesktop();
    EXPECT_EQ(get(w, netWmName)->bytes, "Editor - b.txt");
    EXPECT_EQ(get(w, XCB_ATOM_WM_NAME)->bytes, "Editor (old)");

    // Renamed after the last write: giving the title back leaves the new one alone.
    m_desktop->setWindowTitle(w, "Editor - b.txt - 3:46 PM");
    syncDesktop();
    set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Editor - c.txt");
    m_desktop->restoreWindowTitle(w);
    syncDesktop();
    EXPECT_EQ(get(w, XCB_ATOM_WM_NAME)->bytes, "Editor - c.txt");
    EXPECT_EQ(get(w, netWmName)->bytes, "Editor - b.txt");
}

TEST_P(TitlesTest, TheActiveWindowAndADialogsOwner)
{
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW"), clients = atom("_NET_CLIENT_LIST");
    const xcb_window_t editor = window(), dialog = window(), stray = window(), unlisted = window();
    setWindows(m_root, clients, {editor, dialog, stray});
    setWindows(dialog, XCB_ATOM_WM_TRANSIENT_FOR, {editor});
    setWindows(stray, XCB_ATOM_WM_TRANSIENT_FOR, {unlisted});
    EXPECT_EQ(m_desktop->activeWindow(), 0u); // no window manager has named one
    setWindows(m_root, active, {editor});
    ASSERT_TRUE(told(1));
    EXPECT_EQ(m_desktop->activeWindow(), editor);
    EXPECT_EQ(m_desktop->ownerWindow(dialog), editor);
    EXPECT_EQ(m_desktop->ownerWindow(editor), 0u);
    EXPECT_EQ(m_desktop->ownerWindow(stray), 0u); // its owner is no listed window
    setWindows(m_root, active, {dialog});
    ASSERT_TRUE(told(2));
    EXPECT_EQ(m_desktop->activeWindow(), dialog);
    setWindows(m_root, active, {m_root});
    ASSERT_TRUE(told(3));
    EXPECT_EQ(m_desktop->activeWindow(), 0u);
}

TEST_P(TitlesTest, OnlyTheWatchedWindowsTitleIsTold)
{
    const xcb_window_t watched = window(), other = window();
    set(watched, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Watched");
    set(other, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Other");
    m_desktop->watchTitle(watched);
    EXPECT_EQ(m_desktop->windowTitle(watched), "Watched");
    set(other, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Other renamed");
    set(watched, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Watched renamed");
    ASSERT_TRUE(told(1));
    QTest::qWait(100);
    m_desktop->processPendingEvents();
    EXPECT_EQ(m_told, 1);
    EXPECT_EQ(m_desktop->windowTitle(watched), "Watched renamed");

    // Watching another window stops the events of the first (its event mask is as it was).
    m_desktop->watchTitle(other);
    const auto *attrs = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, watched), nullptr);
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrs->your_event_mask, 0u);
    std::free(const_cast<xcb_get_window_attributes_reply_t *>(attrs));
}

TEST_P(TitlesTest, AWindowAnsweringEveryTitleIsAnsweredOnceASecond)
{
    const xcb_window_t w = window();
    m_desktop->watchTitle(w);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> told;
    m_desktop->setTitleListener([&] { told.push_back(clock.elapsed()); });
    // A burst of renames, then one more: told at once, and again only a second after that.
    for (int i = 0; i < 20; ++i)
        set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Title " + std::to_string(i));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m_desktop->processPendingEvents();
            return !told.empty();
        },
        5000));
    set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Title again");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m_desktop->processPendingEvents();
            return told.size() >= 2;
        },
        5000));
    EXPECT_GE(told[1] - told[0], XcbDesktop::kTitleAnswerMsec - 1);
}

TEST_P(TitlesTest, NothingIsAskedWhileNothingChanges)
{
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW"), clients = atom("_NET_CLIENT_LIST");
    const xcb_window_t editor = window(), dialog = window();
    set(editor, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Editor");
    setWindows(m_root, clients, {editor, dialog});
    setWindows(dialog, XCB_ATOM_WM_TRANSIENT_FOR, {editor});
    setWindows(m_root, active, {dialog});
    ASSERT_TRUE(told(1));
    // What one title-bar step asks, as each tick asks it again.
    const auto step = [&] {
        const WindowId owner = m_desktop->ownerWindow(m_desktop->activeWindow());
        return m_desktop->windowTitle(owner);
    };
    m_desktop->watchTitle(editor);
    EXPECT_EQ(step(), "Editor");

    // The first title a clock writes makes it the display's title clock (it asks for the selection).
    // A new minute: the title is written with the clock's mark beside it, nothing is read for it, and
    // their own events tell nothing.
    m_desktop->setWindowTitle(editor, "Editor - 3:44 PM");
    EXPECT_EQ(requestsDuring([&] { m_desktop->setWindowTitle(editor, "Editor - 3:45 PM"); }), 2u);
    syncDesktop();
    m_desktop->processPendingEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_told, 1);
    EXPECT_EQ(requestsDuring([&] {
                  for (int i = 0; i < 5; ++i)
                      EXPECT_EQ(step(), "Editor - 3:45 PM");
                  m_desktop->freeResourcesPercent();
              }),
              0u);

    // The program renames itself: told, and read again.
    set(editor, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Editor - a.txt");
    ASSERT_TRUE(told(2));
    EXPECT_EQ(step(), "Editor - a.txt");
    // Given back: one write and the mark taken away, the program's own title as it was.
    m_desktop->setWindowTitle(editor, "Editor - a.txt - 3:45 PM");
    EXPECT_EQ(requestsDuring([&] { m_desktop->restoreWindowTitle(editor); }), 2u);
    syncDesktop();
    EXPECT_EQ(get(editor, XCB_ATOM_WM_NAME)->bytes, "Editor - a.txt");
}

} // namespace

TEST_P(TitlesTest, FocusChangesReachTheDesktopOnlyWhileTheActiveWindowIsFollowed)
{
    const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
    const xcb_window_t a = window(), b = window();
    const auto rootMask = [&] {
        auto *attrs = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr);
        const std::uint32_t mask = attrs ? attrs->all_event_masks : 0;
        std::free(attrs);
        return mask;
    };
    EXPECT_TRUE(rootMask() & XCB_EVENT_MASK_PROPERTY_CHANGE);

    // Not followed: the server sends the desktop nothing when the focus moves (no client of this server
    // but the desktop selects the root's property events).
    m_desktop->follow({});
    // A watcher's connection is not this one: its request reaches the server in its own time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(rootMask() & XCB_EVENT_MASK_PROPERTY_CHANGE); }, 5000));
    setWindows(m_root, active, {a});
    syncDesktop();
    xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
    EXPECT_EQ(event, nullptr);
    std::free(event);
    EXPECT_EQ(m_told, 0);

    // Followed again: what changed meanwhile is read afresh, and the next change is told.
    m_desktop->follow({.activeWindow = true});
    EXPECT_EQ(m_desktop->activeWindow(), a);
    setWindows(m_root, active, {b});
    ASSERT_TRUE(told(1));
    EXPECT_EQ(m_desktop->activeWindow(), b);
}

// Another clock on the same display, on a connection of its own: it reads and writes through the server
// only, as a second running clock does.
class OtherClock
{
public:
    explicit OtherClock(const std::string &display) : m_connection(xcb_connect(display.c_str(), nullptr))
    {
        m_desktop = std::make_unique<XcbDesktop>(m_connection);
    }
    ~OtherClock() { end(); }
    XcbDesktop &operator*() { return *m_desktop; }
    XcbDesktop *operator->() { return m_desktop.get(); }
    // Ends as a killed clock does: its connection goes and nothing is given back.
    void end()
    {
        m_desktop.reset();
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    // Its writes have reached the server, and it has read the events of everything before them.
    void sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_desktop->processPendingEvents();
    }

private:
    xcb_connection_t *m_connection;
    std::unique_ptr<XcbDesktop> m_desktop;
};

TEST_P(TitlesTest, TwoClocksNeverStackTheirSuffixes)
{
    const xcb_atom_t netWmName = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    const xcb_window_t w = window();
    set(w, netWmName, utf8, "Editor");
    set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Editor");
    const auto names = propertyNames(w);
    const auto net = get(w, netWmName), wm = get(w, XCB_ATOM_WM_NAME);

    OtherClock other(m_server.display());
    other->watchTitle(w);
    int otherTold = 0;
    other->setTitleListener([&] { ++otherTold; });
    m_desktop->watchTitle(w);
    m_desktop->setWindowTitle(w, "Editor - 1:14 PM (96%)");
    syncDesktop();
    other.sync();

    // The other clock sees the decoration for what it is, and leaves the window to this one.
    EXPECT_EQ(other->windowTitle(w), "Editor - 1:14 PM (96%)");
    EXPECT_EQ(other->ownWindowTitle(w), "Editor");
    other->setWindowTitle(w, "Editor - 1:14 PM");
    other.sync();
    EXPECT_EQ(get(w, netWmName)->bytes, "Editor - 1:14 PM (96%)");
    EXPECT_EQ(m_desktop->ownWindowTitle(w), "Editor");

    // A new minute here changes nothing of that.
    m_desktop->setWindowTitle(w, "Editor - 1:15 PM (96%)");
    syncDesktop();
    other.sync();
    EXPECT_EQ(other->ownWindowTitle(w), "Editor");
    other->setWindowTitle(w, "Editor - 1:15 PM");
    other.sync();
    EXPECT_EQ(get(w, XCB_ATOM_WM_NAME)->bytes, "Editor - 1:15 PM (96%)");

    // This clock gives the title back: exactly the window's own again. While it follows the active
    // window the titles stay its own; once it stops, the other may decorate the window, and gives it
    // back just as exactly.
    m_desktop->restoreWindowTitle(w);
    syncDesktop();
    other.sync();
    EXPECT_EQ(propertyNames(w), names);
    other->setWindowTitle(w, "Editor - 1:15 PM");
    other.sync();
    EXPECT_EQ(propertyNames(w), names);
    m_desktop->follow({});
    syncDesktop();
    EXPECT_EQ(other->ownWindowTitle(w), "Editor");
    other->setWindowTitle(w, "Editor - 1:15 PM");
    other.sync();
    EXPECT_EQ(get(w, netWmName)->bytes, "Editor - 1:15 PM");
    EXPECT_EQ(m_desktop->ownWindowTitle(w), "Editor");
    other->restoreWindowTitle(w);
    other.sync();
    EXPECT_EQ(get(w, netWmName), net);
    EXPECT_EQ(get(w, XCB_ATOM_WM_NAME), wm);
    EXPECT_EQ(propertyNames(w), names);
}

TEST_P(TitlesTest, AClockThatEndedWithoutGivingTheTitleBackIsUndoneOnce)
{
    const xcb_atom_t netWmName = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    const xcb_window_t decorated = window(), renamed = window(), watchedByUs = window();
    for (const xcb_window_t w : {decorated, renamed, watchedByUs})
        set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Second");
    set(watchedByUs, netWmName, utf8, "Second");
    const auto names = propertyNames(decorated), namesWatched = propertyNames(watchedByUs);
    setWindows(m_root, atom("_NET_CLIENT_LIST"), {decorated, renamed, watchedByUs});
    int toldBefore = 0;
    {
        OtherClock killed(m_server.display());
        for (const xcb_window_t w : {decorated, renamed, watchedByUs})
            killed->setWindowTitle(w, "Second - 1:16 PM (96%)");
        killed.sync();
        // This clock waits on the one that decorates the window it watches.
        m_desktop->watchTitle(watchedByUs);
        m_desktop->setWindowTitle(watchedByUs, "Second - 1:16 PM (96%) - 1:16 PM (96%)");
        EXPECT_EQ(m_desktop->windowTitle(watchedByUs), "Second - 1:16 PM (96%)");
        toldBefore = m_told;
        killed.end();
    }
    // Its end is told to the clock that waited, which now decorates the window from its own title.
    ASSERT_TRUE(told(toldBefore + 1));
    EXPECT_EQ(m_desktop->ownWindowTitle(watchedByUs), "Second");
    m_desktop->setWindowTitle(watchedByUs, "Second - 1:16 PM (96%)");
    syncDesktop();
    EXPECT_EQ(get(watchedByUs, netWmName)->bytes, "Second - 1:16 PM (96%)");
    m_desktop->restoreWindowTitle(watchedByUs);
    syncDesktop();
    EXPECT_EQ(get(watchedByUs, netWmName)->bytes, "Second");
    EXPECT_EQ(propertyNames(watchedByUs), namesWatched);

    // A window that renamed itself since keeps its new title; the other gets its own title back.
    set(renamed, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Second - b.txt");
    EXPECT_EQ(m_desktop->ownWindowTitle(decorated), "Second");
    EXPECT_EQ(m_desktop->ownWindowTitle(renamed), "Second - b.txt");
    m_desktop->giveBackLeftTitles();
    syncDesktop();
    EXPECT_EQ(get(decorated, XCB_ATOM_WM_NAME)->bytes, "Second");
    EXPECT_EQ(propertyNames(decorated), names);
    EXPECT_EQ(get(renamed, XCB_ATOM_WM_NAME)->bytes, "Second - b.txt");
    EXPECT_EQ(propertyNames(renamed), names);
}

INSTANTIATE_TEST_SUITE_P(Connections, TitlesTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &param) {
                             return param.param ? "OnAWatchersConnection" : "OnTheCallersConnection";
                         });
