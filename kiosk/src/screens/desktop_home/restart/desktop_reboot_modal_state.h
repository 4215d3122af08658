#pragma once

#include "screens/desktop_home/restart/running_applications_list_model.h"
#include "services/running_applications_service.h"
#include "zpcld/records/reboot_status.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DesktopWindowManager;
class ServerApi;

// The restart modal's logic: the last restart status, the countdowns that
// start the installation by themselves 120 seconds after the forced deadline
// or after the last user program ended, closability and the texts shown.
class DesktopRebootModalState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the home screen")
    Q_PROPERTY(bool rebooting READ rebooting NOTIFY changed)
    Q_PROPERTY(bool closable READ closable NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString messageDetail READ messageDetail NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // 0 to 1; 0 when the progress is unknown (the bar then runs endlessly).
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString deadlineLine READ deadlineLine NOTIFY changed)
    Q_PROPERTY(RunningApplicationsListModel *runningApplications READ runningApplications CONSTANT)

public:
    static constexpr int countdownSeconds = 120;

    struct Options {
        std::function<qint64()> nowMs; // default: the system clock
        std::chrono::milliseconds tickInterval{1000};
    };

    DesktopRebootModalState(ServerApi &serverApi, RunningApplicationsService &runningApplications,
                            DesktopWindowManager *windowManager, std::function<void()> closeAction,
                            Options options, QObject *parent = nullptr);

    bool rebooting() const { return m_rebooting; }
    bool closable() const;
    QString message() const;
    QString messageDetail() const;
    QString statusText() const;
    double progress() const;
    QString deadlineLine() const;
    RunningApplicationsListModel *runningApplications() const { return m_runningApplications; }

    const RebootStatus &status() const { return m_status; }
    bool noRunningApplications() const { return m_noRunningApplications; }
    std::optional<int> deadlineCountdown() const { return m_deadlineCountdown; }
    std::optional<int> idleCountdown() const { return m_idleCountdown; }

    // The close icon and a click beside the dialog: closes while closable.
    Q_INVOKABLE void requestClose();
    Q_INVOKABLE void startReboot();

    void updateRebootStatus(const RebootStatus &status);
    // One tick of the deadline timer.
    void updateDeadline();

signals:
    void changed();

private:
    QCoro::Task<> fetchRebootStatus();
    QCoro::Task<> sendRebootRequest();
    bool updateIdleCountdown();
    void setRunningApplications(const QList<RunningApplication> &applications);
    void setRunningApplicationsFailed();
    void showAndFocusWindow();
    void bringWindowBackIfHidden();
    qint64 now() const { return m_nowMs(); }

    ServerApi &m_serverApi;
    std::unique_ptr<RunningApplicationsListening> m_listening;
    RunningApplicationsListModel *m_runningApplications = nullptr;
    QPointer<DesktopWindowManager> m_windowManager;
    std::function<void()> m_closeAction;
    std::function<qint64()> m_nowMs;
    QTimer m_timer;

    RebootStatus m_status;
    bool m_rebooting = false;
    bool m_noRunningApplications = false;
    std::optional<int> m_deadlineCountdown;
    std::optional<int> m_idleCountdown;
};

// A deadline as local date and time, e.g. "2025-03-07 17:30:00.000".
QString formatRebootDeadline(qint64 deadlineSeconds);
