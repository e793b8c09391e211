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

    // folder: a private (0700) folder of the user's; the socket and the lock file live there.
    explicit SingleInstance(std::string folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // The folder to use by default: $XDG_RUNTIME_DIR, else the data folder.
    static std::string defaultFolder();

    // Second copy: asks the first to announce the time and show itself, and returns Second.
    // First copy: listens, and from then on calls onAnnounce (from the event loop) for every request.
    Role start(std::function<void()> onAnnounce);

    std::string socketPath() const { return m_folder + "/horavox.sock"; }

private:
    struct Peer;
    bool tellFirstCopy() const;
    bool listen();
    void acceptConnections();
    void readPeer(int fd);

    std::string m_folder;
    std::function<void()> m_onAnnounce;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, std::unique_ptr<Peer>> m_peers;
};
