// One running clock per user: a second copy hands its request to the first over a local socket.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

class SingleInstance
{
public:
    enum class Role { First, Second, Failed };

    // folder: a private (0700) folder of the user's; the socket and the lock file (horavox.claim) live
    // there.
    explicit SingleInstance(std::string folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // The folder to use by default: $XDG_RUNTIME_DIR, else the data folder.
    static std::string defaultFolder(const std::string &dataFolder);

    // Runs before the toolkit is set up, so that a second copy needs no display.
    // Second copy: asks the first to announce the time and show itself, and returns Second.
    // First copy: listens (requests wait in the socket's queue until serve()), and returns First.
    // Failed: neither a first copy could be reached nor could this one listen; it must not run.
    Role claim();
    // The first copy, once the event loop exists: calls onAnnounce (from the event loop) for every
    // request, those that came in before included.
    void serve(std::function<void()> onAnnounce);
    // claim() and, for the first copy, serve().
    Role start(std::function<void()> onAnnounce);

    // The socket's file, or when that path is too long for a socket address or the folder takes no
    // socket, an abstract name made from it (a peer's user id is checked either way).
    std::string socketPath() const { return m_folder + "/horavox.sock"; }
    // The first copy listens on an abstract name: the path is too long, or no socket could be made there.
    bool usesAbstractName() const { return m_abstract; }

private:
    struct Peer;
    bool pathTooLong() const;
    bool address(struct sockaddr_un &address, unsigned &length, bool abstract) const;
    bool tellFirstCopy() const;
    bool tellFirstCopy(bool abstract) const;
    bool listen();
    bool listen(bool abstract);
    void acceptConnections();
    void readPeer(int fd);

    std::string m_folder;
    std::function<void()> m_onAnnounce;
    int m_listener = -1;
    bool m_abstract = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, std::unique_ptr<Peer>> m_peers;
};
