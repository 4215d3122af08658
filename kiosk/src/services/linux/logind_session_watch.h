#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "services/platform/fast_user_switch_channel.h"

#include <QCoro/QCoroTask>

#include <QDBusConnection>
#include <QObject>

#include <optional>

// Follows whether the user's login session is the active one (logind's
// session property "Active" on the system bus) and reports the switches as
// the host's "deactivate" and "activate" calls of "kiosk2/fastUserSwitch".
class LogindSessionWatch : public QObject, public FastUserSwitchChannel {
    Q_OBJECT

public:
    // sessionPath: the logind object of the session; empty means the session
    // of this process (GetSessionByPID).
    LogindSessionWatch(QDBusConnection bus, QString sessionPath = {}, QObject *parent = nullptr);

    // Starts watching; false (with a logged reason) when there is no session.
    QCoro::Task<bool> start();
    const QString &sessionPath() const { return m_sessionPath; }

    void setMethodCallHandler(Handler handler) override { m_handler = std::move(handler); }

signals:
    // Method names of the fast-user-switch channel: "deactivate", "activate".
    void fastUserSwitch(const QString &method);

private slots:
    void onPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    QDBusConnection m_bus;
    QString m_sessionPath;
    PrefixLogger m_log;
    std::optional<bool> m_active;
    Handler m_handler;
};
