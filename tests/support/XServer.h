// An Xvfb of a test's own on a free display number, optionally with openbox, and the X clients it runs.
#pragma once

#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

namespace TestProcess {

inline bool onPath(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program on a display (none: the display of the environment is dropped), its output to
// /dev/null unless a descriptor for its standard output is given.
inline pid_t spawnWith(const std::vector<std::string> &argv, const std::string &display, int stdoutFd = -1)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char *> args;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

inline bool ended(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

inline void stop(pid_t pid)
{
    if (pid > 0 && ::kill(pid, SIGTERM) == 0)
        ::waitpid(pid, nullptr, 0);
}

} // namespace TestProcess

enum class WindowManager { None, Openbox };

class TestXServer
{
public:
    TestXServer() = default;
    TestXServer(const TestXServer &) = delete;
    TestXServer &operator=(const TestXServer &) = delete;
    ~TestXServer()
    {
        for (pid_t p : m_clients)
            TestProcess::stop(p);
        if (m_connection)
            xcb_disconnect(m_connection);
        TestProcess::stop(m_wm);
        TestProcess::stop(m_xvfb);
        if (m_lock >= 0)
            ::close(m_lock);
    }

    // Empty when the server is up; otherwise why it could not start (the caller skips).
    std::string start(WindowManager windowManager)
    {
        if (!TestProcess::onPath("Xvfb"))
            return "Xvfb is not installed";
            // Servers of these cases started at the same moment (ctest -j) come up with window managers
            // that stay idle and manage no window; one at a time they work, so the cases take turns.
            // One lock per checkout where the build names one, else one for the whole machine.
#ifdef HORAVOX_XSERVER_LOCK_PATH
        const char *lockPath = HORAVOX_XSERVER_LOCK_PATH;
#else
        const char *lockPath = "/tmp/horavox-tests-xserver.lock";
#endif
        m_lock = ::open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX);
        // A display number nobody uses: no lock file and nothing answering (a server of another
        // mount namespace can hold the abstract socket of a number whose lock file is not seen here).
        for (int n = 100 + ::getpid() % 300; n < 1000 && m_xvfb < 0; ++n) {
            const std::string name = ":" + std::to_string(n);
            if (::access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0)
                continue;
            xcb_connection_t *probe = xcb_connect(name.c_str(), nullptr);
            const bool taken = !xcb_connection_has_error(probe);
            xcb_disconnect(probe);
            if (taken)
                continue;
            m_display = name;
            // -noreset: a server resets when its last client leaves, and turns away a client that
            // connects during the reset.
            m_xvfb =
                TestProcess::spawnWith({"Xvfb", name, "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"}, "");
        }
        if (m_xvfb < 0)
            return "no X server could be started";
        for (int i = 0; i < 100; ++i) {
            xcb_connection_t *c = xcb_connect(m_display.c_str(), nullptr);
            if (!xcb_connection_has_error(c)) {
                m_connection = c;
                break;
            }
            xcb_disconnect(c);
            if (TestProcess::ended(m_xvfb))
                break;
            ::usleep(50000);
        }
        if (!m_connection)
            return "no X server could be started on " + m_display;
        if (windowManager == WindowManager::Openbox) {
            if (!TestProcess::onPath("openbox"))
                return "openbox is not installed";
            m_wm = TestProcess::spawnWith({"openbox", "--sm-disable"}, m_display);
            if (!QTest::qWaitFor([&] { return supportingWm(); }, 10000))
                return "openbox did not start";
            if (!windowManagerTakesWindows())
                return "openbox manages no window: " + diagnosis();
        }
        return {};
    }

    const std::string &display() const { return m_display; }
    xcb_connection_t *connection() const { return m_connection; }
    bool windowManagerEnded() const { return m_wm > 0 && TestProcess::ended(m_wm); }

    // An X client on this display, stopped with the server.
    pid_t client(const std::vector<std::string> &argv, int stdoutFd = -1)
    {
        const pid_t pid = TestProcess::spawnWith(argv, m_display, stdoutFd);
        m_clients.push_back(pid);
        return pid;
    }
    void adopt(pid_t pid) { m_clients.push_back(pid); }

    bool supportingWm() const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        bool found = hasProperty(root, "_NET_SUPPORTING_WM_CHECK");
        // The manager has also taken the root's redirection, so the windows mapped from now on are its.
        auto *attrs = xcb_get_window_attributes_reply(m_connection,
                                                      xcb_get_window_attributes(m_connection, root), nullptr);
        found = found && attrs && (attrs->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
        std::free(attrs);
        return found;
    }

    // Maps a small window and waits until the window manager has taken it (it puts WM_STATE on the
    // windows it manages). One that is still starting up now and then leaves a window mapped at that
    // moment unmanaged, so new ones are tried until one is taken.
    bool windowManagerTakesWindows()
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        for (int attempt = 0; attempt < 6 && !windowManagerEnded(); ++attempt) {
            const xcb_window_t w = xcb_generate_id(m_connection);
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 20, 20, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            xcb_map_window(m_connection, w);
            xcb_flush(m_connection);
            const bool taken = QTest::qWaitFor([&] { return hasProperty(w, "WM_STATE"); }, 10000);
            xcb_destroy_window(m_connection, w);
            xcb_flush(m_connection);
            if (taken)
                return true;
        }
        return false;
    }

    // What the display looks like, for a failure message.
    std::string diagnosis() const
    {
        std::string text = "display " + m_display + (windowManagerEnded() ? ", window manager ended" : "");
        text += ", manager ready: " + std::string(supportingWm() ? "yes" : "no");
        const std::string cmd = "DISPLAY=" + m_display +
                                " xprop -root _NET_CLIENT_LIST 2>&1; DISPLAY=" + m_display +
                                " xwininfo -root -children 2>&1 | head -12";
        if (FILE *p = ::popen(cmd.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p))
                text += buf;
            ::pclose(p);
        }
        return text;
    }

private:
    // Whether the window has the property at all, of any type; false when the name cannot be made an atom.
    bool hasProperty(xcb_window_t window, const char *name) const
    {
        auto *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        if (!atom)
            return false;
        auto *prop = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom->atom, XCB_ATOM_ANY, 0, 1), nullptr);
        const bool found = prop && prop->type != xcb_atom_t(XCB_ATOM_NONE);
        std::free(prop);
        std::free(atom);
        return found;
    }

    std::string m_display;
    xcb_connection_t *m_connection = nullptr;
    pid_t m_xvfb = -1;
    pid_t m_wm = -1;
    int m_lock = -1;
    std::vector<pid_t> m_clients;
};
