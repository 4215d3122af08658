/*
 * Keeps the last restart status, passes each one to the session hooks and has them reopen the
 * modal when a deadline is past. The hooks must be set before statuses or checks can have an
 * effect outside this object; startChecking then starts the timer.
 */
#include "screens/desktop_home/restart/restart_reminder.h"

#include "diagnostics/logging/logging.h"
#include "screens/desktop_home/home_session_hooks.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QDateTime>
#include <QPointer>

RestartReminder::RestartReminder(QObject *parent)
    : QObject(parent)
    , m_log(getPrefixLogger(QStringLiteral("[Desktop Home Screen] ")))
{
    m_checkTimer.setInterval(std::chrono::seconds(1));
    connect(&m_checkTimer, &QTimer::timeout, this, [this] {
        emit ticked();
        checkDeadline();
    });
}

void RestartReminder::setUp(HomeSessionHooks *hooks, std::chrono::milliseconds checkInterval,
                            std::function<qint64()> nowMs)
{
    // Kept as a plain pointer and used on later ticks, so the hooks must stay valid as long as
    // this object uses them.
    m_hooks = hooks;
    m_checkTimer.setInterval(checkInterval);
    m_nowMs = std::move(nowMs);
}

QCoro::Task<> RestartReminder::followStatus(ServerApi *api)
{
    QPointer<RestartReminder> self(this);
    try {
        RebootStatus status = co_await api->getRebootStatus();
        if (!self) {
            co_return;
        }
        applyStatus(status);
    } catch (const ServerApiException &error) {
        if (!self) {
            co_return;
        }
        m_log.w(QStringLiteral("Cannot read the restart status: ") + error.text());
    }
    // Also reached after a failed read, so later events still arrive. Each call adds a connection;
    // a second call with the same api would apply each event twice.
    connect(api, &ServerApi::onReboot, this, &RestartReminder::applyStatus);
}

void RestartReminder::applyStatus(const RebootStatus &status)
{
    const bool changed = !(status == m_status);
    m_status = status;
    if (changed) {
        emit statusChanged();
    }
    // Told even when the status is unchanged, unlike the listeners of statusChanged.
    if (m_hooks) {
        m_hooks->applyRebootStatus(status);
    }
}

void RestartReminder::openModal()
{
    // Asks for the modal whatever the deadline says.
    if (m_hooks) {
        m_hooks->openRestartModal(m_status);
    }
}

void RestartReminder::checkDeadline()
{
    if (!m_hooks) {
        return;
    }
    if (m_status.pastDeadline(nowMs()) && !m_hooks->isRestartModalShown()) {
        m_hooks->openRestartModal(m_status);
    }
}

qint64 RestartReminder::nowMs() const
{
    return m_nowMs ? m_nowMs() : QDateTime::currentMSecsSinceEpoch();
}
