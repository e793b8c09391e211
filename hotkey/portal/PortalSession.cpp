// The GlobalShortcuts portal over QtDBus.
#include "hotkey/portal/PortalSession.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <algorithm>

namespace {

constexpr const char *kPath = "/org/freedesktop/portal/desktop";
constexpr const char *kInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char *kRequest = "org.freedesktop.portal.Request";
constexpr const char *kSession = "org.freedesktop.portal.Session";

// One element of a(sa{sv}): a shortcut's id and its properties.
struct ShortcutArgument
{
    QString id;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(ShortcutArgument)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const ShortcutArgument &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ShortcutArgument &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

std::vector<PortalSession::Bound> boundShortcuts(const QVariant &value)
{
    std::vector<PortalSession::Bound> result;
    for (const ShortcutArgument &s : qdbus_cast<QList<ShortcutArgument>>(value))
        result.push_back(
            {s.id.toStdString(),
             s.properties.value(QStringLiteral("trigger_description")).toString().toStdString()});
    return result;
}

// The portal answers 1 when the user turned the request down, 2 when it ended otherwise.
std::string refusal(uint response)
{
    return response == 1 ? "the shortcut was turned down at the desktop" : "the desktop refused the shortcut";
}

} // namespace

PortalSession::PortalSession(const QDBusConnection &bus, Events events)
    : m_bus(bus), m_events(std::move(events))
{
    qDBusRegisterMetaType<ShortcutArgument>();
    qDBusRegisterMetaType<QList<ShortcutArgument>>();
    if (!m_bus.isConnected())
        return;
    const QString service = QLatin1String(kService), path = QLatin1String(kPath),
                  interface = QLatin1String(kInterface);
    m_bus.connect(service, path, interface, QStringLiteral("Activated"), this,
                  SLOT(shortcutActivated(QDBusMessage)));
    m_bus.connect(service, path, interface, QStringLiteral("Deactivated"), this,
                  SLOT(shortcutDeactivated(QDBusMessage)));
    m_bus.connect(service, path, interface, QStringLiteral("ShortcutsChanged"), this,
                  SLOT(shortcutsChanged(QDBusMessage)));
    m_watcher = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        if (m_available)
            lost("the desktop's portal has gone away");
    });
}

PortalSession::~PortalSession()
{
    close();
}

void PortalSession::probe()
{
    if (!m_bus.isConnected()) {
        m_events.unavailable("there is no session bus to reach the desktop's portal on");
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({QLatin1String(kInterface), QStringLiteral("version")});
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError() || reply.value().variant().toUInt() < 1) {
            m_events.unavailable("the desktop offers no global shortcuts (org.freedesktop.portal."
                                 "GlobalShortcuts)");
            return;
        }
        m_available = true;
        m_events.available();
    });
}

void PortalSession::bind(const std::vector<Shortcut> &shortcuts)
{
    close();
    const unsigned generation = m_generation;
    QVariantMap options{
        {QStringLiteral("session_handle_token"), QStringLiteral("horavox%1").arg(++m_lastToken)}};
    request(QStringLiteral("CreateSession"), {}, options,
            [this, generation, shortcuts](bool ok, const QVariantMap &results, const std::string &why) {
                if (generation != m_generation)
                    return;
                if (!ok) {
                    lost(why);
                    return;
                }
                created(results, shortcuts);
            });
}

void PortalSession::created(const QVariantMap &results, const std::vector<Shortcut> &shortcuts)
{
    // Older portals answer the session's path as a string, newer ones as an object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    m_session =
        handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    if (m_session.isEmpty()) {
        lost("the desktop made no shortcut session");
        return;
    }
    m_bus.connect(QLatin1String(kService), m_session, QLatin1String(kSession), QStringLiteral("Closed"), this,
                  SLOT(sessionClosed(QDBusMessage)));
    QList<ShortcutArgument> list;
    for (const Shortcut &s : shortcuts) {
        QVariantMap properties{{QStringLiteral("description"), QString::fromStdString(s.description)}};
        if (!s.preferredTrigger.empty())
            properties.insert(QStringLiteral("preferred_trigger"),
                              QString::fromStdString(s.preferredTrigger));
        list.push_back({QString::fromStdString(s.id), properties});
    }
    const unsigned generation = m_generation;
    request(
        QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(list), QString()}, {},
        [this, generation, shortcuts](bool ok, const QVariantMap &answer, const std::string &why) {
            if (generation != m_generation)
                return;
            if (!ok) {
                lost(why);
                return;
            }
            std::vector<Bound> bound = boundShortcuts(answer.value(QStringLiteral("shortcuts")));
            // A shortcut the desktop left out is not bound: the program must not count on it.
            for (const Shortcut &s : shortcuts) {
                if (std::none_of(bound.begin(), bound.end(), [&](const Bound &b) { return b.id == s.id; })) {
                    lost("the desktop did not bind the shortcut");
                    return;
                }
            }
            m_events.bound(bound);
        });
}

void PortalSession::close()
{
    ++m_generation;
    for (const auto &[path, answer] : m_requests)
        m_bus.disconnect(QLatin1String(kService), path, QLatin1String(kRequest), QStringLiteral("Response"),
                         this, SLOT(requestResponse(QDBusMessage)));
    m_requests.clear();
    if (m_session.isEmpty())
        return;
    m_bus.disconnect(QLatin1String(kService), m_session, QLatin1String(kSession), QStringLiteral("Closed"),
                     this, SLOT(sessionClosed(QDBusMessage)));
    m_bus.asyncCall(QDBusMessage::createMethodCall(QLatin1String(kService), m_session,
                                                   QLatin1String(kSession), QStringLiteral("Close")));
    m_session.clear();
}

void PortalSession::request(const QString &method, QVariantList arguments, QVariantMap options, Answer answer)
{
    // The Response may come before the call's own reply, so its path is listened to first: it is made
    // of the caller's unique name and the handle token.
    const QString token = QStringLiteral("horavox%1").arg(++m_lastToken);
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    options.insert(QStringLiteral("handle_token"), token);
    arguments.push_back(options);
    listen(path);
    m_requests[path] = answer;

    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), method);
    call.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    const unsigned generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path, answer, generation](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                if (generation != m_generation)
                    return;
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                if (reply.isError()) {
                    forget(path);
                    answer(false, {},
                           "the desktop's portal answered: " + reply.error().message().toStdString());
                    return;
                }
                // A portal that chose another path for the request: its Response comes there.
                const QString actual = reply.value().path();
                if (actual != path && m_requests.count(path)) {
                    forget(path);
                    listen(actual);
                    m_requests[actual] = answer;
                }
            });
}

void PortalSession::listen(const QString &path)
{
    m_bus.connect(QLatin1String(kService), path, QLatin1String(kRequest), QStringLiteral("Response"), this,
                  SLOT(requestResponse(QDBusMessage)));
}

void PortalSession::forget(const QString &path)
{
    m_bus.disconnect(QLatin1String(kService), path, QLatin1String(kRequest), QStringLiteral("Response"), this,
                     SLOT(requestResponse(QDBusMessage)));
    m_requests.erase(path);
}

void PortalSession::requestResponse(const QDBusMessage &message)
{
    const auto it = m_requests.find(message.path());
    const QVariantList args = message.arguments();
    if (it == m_requests.end() || args.size() < 2)
        return;
    const Answer answer = it->second;
    forget(message.path());
    const uint response = args[0].toUInt();
    const QVariantMap results = qdbus_cast<QVariantMap>(args[1]);
    answer(response == 0, results, response == 0 ? std::string() : refusal(response));
}

bool PortalSession::ours(const QDBusMessage &message) const
{
    const QVariantList args = message.arguments();
    return !m_session.isEmpty() && args.size() >= 2 && args[0].value<QDBusObjectPath>().path() == m_session;
}

void PortalSession::shortcutActivated(const QDBusMessage &message)
{
    if (ours(message))
        m_events.activated(message.arguments()[1].toString().toStdString());
}

void PortalSession::shortcutDeactivated(const QDBusMessage &message)
{
    if (ours(message))
        m_events.deactivated(message.arguments()[1].toString().toStdString());
}

void PortalSession::shortcutsChanged(const QDBusMessage &message)
{
    if (ours(message))
        m_events.changed(boundShortcuts(message.arguments()[1]));
}

void PortalSession::sessionClosed(const QDBusMessage &message)
{
    if (message.path() == m_session)
        lost("the desktop ended the shortcuts' session");
}

void PortalSession::lost(const std::string &why)
{
    if (m_lost)
        return;
    m_lost = true;
    close();
    m_events.unavailable(why);
}
