/*
 * Reports when the user's login session moves to the foreground or background, as "activate" and
 * "deactivate". start finds the session's object path if none was given and subscribes to its
 * property changes; from then on onPropertiesChanged filters the signals and passes real changes
 * on. Without a system bus or login session, start logs the reason and returns false, and no
 * switches are reported.
 */
#include "services/linux/logind_session_watch.h"

#include "diagnostics/logging/logging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QCoro/QCoroDBusPendingReply>

#include <QDBusPendingReply>
#include <QPointer>
#include <QDBusVariant>

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

LogindSessionWatch::LogindSessionWatch(QDBusConnection bus, QString sessionPath, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_sessionPath(std::move(sessionPath))
    , m_log(getPrefixLogger(QStringLiteral("[session] ")))
{
}

QCoro::Task<bool> LogindSessionWatch::start()
{
    QPointer<LogindSessionWatch> self(this);
    if (!m_bus.isConnected()) {
        m_log.i(QStringLiteral("No user switching: the system bus is not reachable"));
        co_return false;
    }
    // A path given to the constructor skips the lookup.
    if (m_sessionPath.isEmpty()) {
        QDBusMessage call = QDBusMessage::createMethodCall(login1, QStringLiteral("/org/freedesktop/login1"),
                                                           QStringLiteral("org.freedesktop.login1.Manager"),
                                                           QStringLiteral("GetSessionByPID"));
        // Asks for the session this process belongs to, with a limit of 2000 ms for the answer.
        call << static_cast<uint>(QCoreApplication::applicationPid());
        const QDBusPendingReply<QDBusObjectPath> reply =
            co_await QDBusPendingReply<QDBusObjectPath>(m_bus.asyncCall(call, 2000));
        if (!self) {
            co_return false;
        }
        if (reply.isError()) {
            m_log.i(QStringLiteral("No user switching: no login session (") + reply.error().message() +
                    QStringLiteral(")"));
            co_return false;
        }
        m_sessionPath = reply.value().path();
    }
    // The slot is named by its signature text, so a change to its parameters must be repeated
    // here; a mismatch shows only at run time, as a false result.
    co_return m_bus.connect(login1, m_sessionPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                         SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

void LogindSessionWatch::onPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                             const QStringList &)
{
    // The signal also carries changes of other properties, and these say nothing about a switch.
    if (interface != sessionInterface || !changed.contains(QStringLiteral("Active"))) {
        return;
    }
    const bool active = changed.value(QStringLiteral("Active")).toBool();
    // A repeated value is dropped, so "activate" is not reported twice in a row.
    if (m_active == active) {
        return;
    }
    // Stored before the notifications go out, so code they call already meets the new state.
    m_active = active;
    const QString method = active ? QStringLiteral("activate") : QStringLiteral("deactivate");
    m_log.i(QStringLiteral("Session ") + (active ? QStringLiteral("activated") : QStringLiteral("deactivated")));
    // Signal receivers are told first, then the handler if one is set; both get the same method
    // name.
    emit fastUserSwitch(method);
    if (m_handler) {
        m_handler(method);
    }
}
