// The conversation with the desktop's GlobalShortcuts portal over the session bus: whether the portal
// offers it, a session with the program's shortcuts bound, their Activated and Deactivated signals,
// and the portal going away (its name lost, or the session closed by the desktop).
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QDBusServiceWatcher;

class PortalSession : public QObject
{
    Q_OBJECT

public:
    // What the program asks for: the id, what the shortcut does, and the key it would like.
    struct Shortcut
    {
        std::string id;
        std::string description;
        std::string preferredTrigger;
        bool operator==(const Shortcut &) const = default;
    };
    // What the desktop answers: the id and the trigger as it describes it to the user.
    struct Bound
    {
        std::string id;
        std::string trigger;
    };
    struct Events
    {
        std::function<void()> available;                         // the portal offers global shortcuts
        std::function<void(const std::string &why)> unavailable; // missing, refused, gone
        std::function<void(const std::vector<Bound> &)> bound;   // the answer to bind()
        std::function<void(const std::vector<Bound> &)> changed; // the user set other keys since
        std::function<void(const std::string &id)> activated;
        std::function<void(const std::string &id)> deactivated;
    };

    static constexpr const char *kService = "org.freedesktop.portal.Desktop";

    PortalSession(const QDBusConnection &bus, Events events);
    ~PortalSession() override;

    // Asks whether the portal offers the interface; answers through available or unavailable.
    void probe();
    // Ends the session there is, makes a new one and binds these shortcuts in it (a session binds once).
    void bind(const std::vector<Shortcut> &shortcuts);
    // Ends the session there is: its shortcuts are let go.
    void close();

private Q_SLOTS:
    // QtDBus delivers bus signals to named slots only.
    void requestResponse(const QDBusMessage &message);
    void shortcutActivated(const QDBusMessage &message);
    void shortcutDeactivated(const QDBusMessage &message);
    void shortcutsChanged(const QDBusMessage &message);
    void sessionClosed(const QDBusMessage &message);

private:
    using Answer = std::function<void(bool ok, const QVariantMap &results, const std::string &why)>;
    // Calls a portal method whose answer comes as a Request's Response; options get a handle token.
    void request(const QString &method, QVariantList arguments, QVariantMap options, Answer answer);
    void listen(const QString &path);
    void forget(const QString &path);
    void created(const QVariantMap &results, const std::vector<Shortcut> &shortcuts);
    void lost(const std::string &why);
    bool ours(const QDBusMessage &message) const;

    QDBusConnection m_bus;
    Events m_events;
    QDBusServiceWatcher *m_watcher = nullptr;
    std::map<QString, Answer> m_requests; // request path -> what to do with its Response
    QString m_session;                    // the live session's path; empty for none
    unsigned m_generation = 0;            // answers for an earlier bind() are dropped
    unsigned m_lastToken = 0;
    bool m_available = false;
    bool m_lost = false;
};
