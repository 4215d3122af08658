#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "zpcld/records/reboot_status.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class HomeSessionHooks;
class ServerApi;

// The home screen's last restart status, and the restart modal it opens
// again while that status is past its deadline: a modal the user closed
// comes back on the next check.
class RestartReminder : public QObject {
    Q_OBJECT

public:
    explicit RestartReminder(QObject *parent = nullptr);

    // hooks: may be null (then nothing opens). nowMs: the clock of the
    // deadline check; none: the system's.
    void setUp(HomeSessionHooks *hooks, std::chrono::milliseconds checkInterval, std::function<qint64()> nowMs);
    // Starts the periodic deadline check.
    void startChecking() { m_checkTimer.start(); }
    // Reads the daemon's restart status, then follows its restart events.
    QCoro::Task<> followStatus(ServerApi *api);

    void applyStatus(const RebootStatus &status);
    void openModal();
    // Opens the modal when the last status is past its deadline and the
    // modal is not shown.
    void checkDeadline();

    const RebootStatus &status() const { return m_status; }
    bool restartRequired() const { return m_status.shouldReboot.value_or(false); }

signals:
    void statusChanged();
    // Each check, before the deadline is looked at.
    void ticked();

private:
    qint64 nowMs() const;

    PrefixLogger m_log;
    HomeSessionHooks *m_hooks = nullptr;
    std::function<qint64()> m_nowMs;
    RebootStatus m_status;
    QTimer m_checkTimer;
};
