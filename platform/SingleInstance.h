// One running clock per user: a second copy hands its request to the first over a local socket.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <functional>
#include <memory>
#include <string>

class SingleInstance
{
public:
    enum class Role { First, Second, Failed };

    // folder: a private (0700) folder of the user's; the socket and the lock file live there.
    explicit SingleInstance(std::string folder);
    ~SingleInstance();

    // The folder to use by default: $XDG_RUNTIME_DIR, else the data folder.
    static std::string defaultFolder();

    // Second copy: asks the first to announce the time and show itself, and returns Second.
    // First copy: listens, and from then on calls onAnnounce for every such request.
    Role start(std::function<void()> onAnnounce);

    std::string socketPath() const { return m_folder + "/horavox.sock"; }

private:
    bool tellFirstCopy();
    void acceptConnections();

    std::string m_folder;
    std::function<void()> m_onAnnounce;
    std::unique_ptr<QLocalServer> m_server;
};
