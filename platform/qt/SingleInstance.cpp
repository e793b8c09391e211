// The local socket lives in a folder only the user can enter, and every peer's user id is checked too.
// Plain Unix sockets with the event loop's socket notifiers: nothing here needs a network library.
#include "platform/qt/SingleInstance.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kLockWaitMs = 5000;
constexpr int kLockPollMs = 5;
constexpr char kAnnounce[] = "announce\n";
// A peer that sends more than this is not a copy of the clock.
constexpr std::size_t kMaxRequest = 64;

// FNV-1a, so that the abstract name of a folder is the same in every copy of the program.
std::uint64_t stableHash(const std::string &text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Two copies started together: the lock makes one of them wait until the other listens. A lock of the
// kernel's, which ends with its process, so none is ever left stale and nothing is written to the disk
// at each start. Where the lock cannot be had within a few seconds the claim goes on without it.
class ClaimLock
{
public:
    explicit ClaimLock(const std::string &path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (m_fd < 0)
            return;
        for (int waited = 0; waited < kLockWaitMs; waited += kLockPollMs) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
                return;
            ::usleep(kLockPollMs * 1000);
        }
    }
    ~ClaimLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ClaimLock(const ClaimLock &) = delete;
    ClaimLock &operator=(const ClaimLock &) = delete;

private:
    int m_fd;
};

// A peer that is not this user is ignored, whatever the folder's mode says.
bool peerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

} // namespace

struct SingleInstance::Peer
{
    std::unique_ptr<QSocketNotifier> notifier;
    std::string received;
};

SingleInstance::SingleInstance(std::string folder) : m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance()
{
    for (auto &[fd, peer] : m_peers) {
        peer->notifier.reset();
        ::close(fd);
    }
    m_notifier.reset();
    if (m_listener >= 0) {
        ::close(m_listener);
        if (!usesAbstractName())
            ::unlink(socketPath().c_str());
    }
}

std::string SingleInstance::defaultFolder(const std::string &dataFolder)
{
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st
        {
        };
        if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
            return runtime;
    }
    return dataFolder;
}

bool SingleInstance::pathTooLong() const
{
    return socketPath().size() >= sizeof(sockaddr_un::sun_path);
}

bool SingleInstance::address(sockaddr_un &address, unsigned &length, bool abstract) const
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string path = socketPath();
    if (!abstract) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        length = sizeof address;
        return true;
    }
    // A path too long for a socket address (a deep data folder and no runtime folder), or a folder
    // where no socket can be made (read-only): an abstract name, which lives only while the first copy
    // listens.
    char name[64];
    const int n = std::snprintf(name, sizeof name, "horavox-%u-%016llx", static_cast<unsigned>(getuid()),
                                static_cast<unsigned long long>(stableHash(path)));
    if (n <= 0 || static_cast<std::size_t>(n) + 1 >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(n));
    length = static_cast<unsigned>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(n));
    return true;
}

bool SingleInstance::tellFirstCopy() const
{
    // The first copy listens on the path, or on the abstract name when it could not make the path.
    if (!pathTooLong() && tellFirstCopy(false))
        return true;
    return tellFirstCopy(true);
}

bool SingleInstance::tellFirstCopy(bool abstract) const
{
    sockaddr_un address{};
    unsigned length = 0;
    if (!this->address(address, length, abstract))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool told = false;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length);
    if (rc != 0 && errno == EAGAIN) {
        // The first copy is busy: its backlog is full for a moment.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kConnectTimeoutMs) == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            rc = err == 0 ? 0 : -1;
        }
    }
    // An abstract name can be taken by anyone: only a listener of this user is the first copy.
    if (rc == 0 && !peerIsSameUser(fd))
        rc = -1;
    if (rc == 0) {
        // Connected: the first copy is there, even if the request could not be written in full.
        told = true;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kConnectTimeoutMs) == 1) {
            [[maybe_unused]] const ssize_t n = ::send(fd, kAnnounce, sizeof kAnnounce - 1, MSG_NOSIGNAL);
        }
    }
    ::close(fd);
    return told;
}

bool SingleInstance::listen()
{
    m_abstract = pathTooLong();
    if (listen(m_abstract))
        return true;
    // The folder takes no socket (read-only, or not ours to write): the abstract name.
    m_abstract = !m_abstract && listen(true);
    return m_abstract;
}

bool SingleInstance::listen(bool abstract)
{
    sockaddr_un address{};
    unsigned length = 0;
    if (!this->address(address, length, abstract))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Nobody answered on the path, so what is there is left by a copy that has ended.
    if (!abstract)
        ::unlink(address.sun_path);
    const mode_t mask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_listener = fd;
    return true;
}

void SingleInstance::serve(std::function<void()> onAnnounce)
{
    if (m_listener < 0)
        return;
    m_onAnnounce = std::move(onAnnounce);
    m_notifier = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { acceptConnections(); });
    // Requests of copies started while this one was setting up.
    acceptConnections();
}

SingleInstance::Role SingleInstance::start(std::function<void()> onAnnounce)
{
    const Role role = claim();
    if (role == Role::First)
        serve(std::move(onAnnounce));
    return role;
}

SingleInstance::Role SingleInstance::claim()
{
    // Not the name of the lock file earlier versions wrote and removed: one of them would take this
    // file, which stays, for a lock held by a copy that has ended.
    const ClaimLock lock(m_folder + "/horavox.claim");

    // Always try to connect before listening: listening would replace a live copy's socket.
    if (tellFirstCopy())
        return Role::Second;
    return listen() ? Role::First : Role::Failed;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!peerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(peer->notifier.get(), &QSocketNotifier::activated, peer->notifier.get(),
                         [this, fd] { readPeer(fd); });
        m_peers.emplace(fd, std::move(peer));
        readPeer(fd);
    }
}

void SingleInstance::readPeer(int fd)
{
    auto it = m_peers.find(fd);
    if (it == m_peers.end())
        return;
    Peer &peer = *it->second;
    char buf[64];
    bool ended = false;
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            peer.received.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        ended = n == 0 || (errno != EAGAIN && errno != EINTR);
        break;
    }
    const bool announce = peer.received.find("announce") != std::string::npos;
    if (announce || ended || peer.received.size() > kMaxRequest) {
        // Closed here and now: the notifier goes first, then the socket.
        peer.notifier.reset();
        ::close(fd);
        m_peers.erase(it);
        if (announce && m_onAnnounce)
            m_onAnnounce();
    }
}
