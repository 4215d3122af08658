/*
 * Gives QML one object to watch for a pending restart: the current RebootStatus as a flag, plus
 * the restart modal's visibility and state object. A status handed to updateRebootStatus() is what
 * shouldReboot() and currentRebootStatus() read back, and statusChanged() announces it to
 * bindings. The modal's two properties share modalShownChanged(), so the flag and the pointer
 * belong together. Time is read through now(), which calls a replaceable function.
 */
#pragma once

#include "api/desktop/reboot_status.h"
#include "screens/desktop_home/desktop_reboot_modal_state.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class DesktopWindowManager;
class KioskAppState;
class LocalNotificationsService;
class Navigator;
class RunningApplicationsService;
class ServerApi;

// The home screen's part of the restart: the last restart status, the
// restart toast, the one-second deadline check and the restart modal's
// visibility.
class DesktopRebootController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the home screen")
    Q_PROPERTY(bool shouldReboot READ shouldReboot NOTIFY statusChanged)
    Q_PROPERTY(bool rebootModalShown READ rebootModalShown NOTIFY modalShownChanged)
    Q_PROPERTY(DesktopRebootModalState *modalState READ modalState NOTIFY modalShownChanged)

public:
    // The largest value a 32-bit signed int holds, so a notification numbered upwards from small
    // ids stays clear of it.
    static constexpr int rebootToastId = 2147483647;
    static inline const QString modalRouteName = QStringLiteral("rebootModalRoute");

    // The references must outlive the controller, which keeps this struct as a member; the two
    // pointers may stay null.
    struct Services {
        ServerApi &serverApi;
        LocalNotificationsService &toasts;
        RunningApplicationsService &runningApplications;
        Navigator &navigator;
        DesktopWindowManager *windowManager = nullptr;
        KioskAppState *appState = nullptr; // handed to the modal's view
    };
    struct Options {
        std::function<qint64()> nowMs; // default: the system clock
        std::chrono::milliseconds checkInterval{1000};
        DesktopRebootModalState::Options modal;
    };

    DesktopRebootController(Services services, Options options, QObject *parent = nullptr);
    ~DesktopRebootController() override;

    // Fetches the restart status, follows its changes and starts the
    // deadline check.
    QCoro::Task<> start();

    bool shouldReboot() const { return m_currentRebootStatus.shouldReboot == true; }
    bool rebootModalShown() const { return m_rebootModalShown; }
    const RebootStatus &currentRebootStatus() const { return m_currentRebootStatus; }
    DesktopRebootModalState *modalState() const { return m_modalState; }

    Q_INVOKABLE void showRebootModal();
    Q_INVOKABLE void closeRebootModal();
    void updateRebootStatus(const RebootStatus &status);

signals:
    void statusChanged();
    void modalShownChanged();

private:
    void checkDeadline();
    // m_nowMs must hold a callable here, because calling an empty std::function throws
    // std::bad_function_call.
    qint64 now() const { return m_nowMs(); }

    Services m_services;
    Options m_options;
    std::function<qint64()> m_nowMs;
    QTimer m_deadlineTimer;
    RebootStatus m_currentRebootStatus;
    bool m_rebootModalShown = false;
    // The QPointer turns null when the state object is destroyed, so modalState() then gives QML
    // null, not a dangling pointer.
    QPointer<DesktopRebootModalState> m_modalState;
};
