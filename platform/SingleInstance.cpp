// The local socket lives in a folder only the user can enter, and every peer's user id is checked too.
#include "platform/SingleInstance.h"

#include "platform/DataFolder.h"

#include <QLocalSocket>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;
const QByteArray kAnnounce = "announce\n";

// A peer that is not this user is ignored, whatever the folder's mode says.
bool peerIsSameUser(QLocalSocket *socket)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

} // namespace

SingleInstance::SingleInstance(std::string folder) : m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

std::string SingleInstance::defaultFolder()
{
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st
        {
        };
        if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
            return runtime;
    }
    return dataFolder();
}

bool SingleInstance::tellFirstCopy()
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath()));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kAnnounce);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

SingleInstance::Role SingleInstance::start(std::function<void()> onAnnounce)
{
    // Two copies started together: the lock makes one of them wait until the other listens.
    QLockFile lock(QString::fromStdString(m_folder + "/horavox.lock"));
    lock.setStaleLockTime(10'000);
    const bool locked = lock.tryLock(5000);

    // Always try to connect before listening: listening would replace a live server's socket.
    if (tellFirstCopy())
        return Role::Second;

    m_onAnnounce = std::move(onAnnounce);
    m_server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(QString::fromStdString(socketPath()));
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(QString::fromStdString(socketPath()))) {
        m_server.reset();
        return locked ? Role::Failed : Role::First;
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(),
                     [this] { acceptConnections(); });
    return Role::First;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            const QByteArray data = socket->readAll();
            if (data.contains("announce") && m_onAnnounce)
                m_onAnnounce();
        });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}
