/*
 * Declares the object that ties the restart status to the toast and the modal, and lets QML read
 * the outcome. Statuses enter through updateRebootStatus, which opens or closes the modal when the
 * need for a restart changes; both modal methods can also be called from QML.
 */
#pragma once

#include "screens/desktop_home/restart/desktop_reboot_modal_state.h"
#include "zpcld/records/reboot_status.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class DesktopWindowManager;
class KioskAppState;
class LocalNotificationsService;
class Navigator;
class RunningApplicationsService;
class ServerApi;

// The home screen's part of the restart: the last restart status, the
// restart toast and the restart modal's visibility. The home screen hands
// it every restart status and asks it to open the modal.
class DesktopRebootController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the home screen")
    Q_PROPERTY(bool shouldReboot READ shouldReboot NOTIFY statusChanged)
    Q_PROPERTY(bool rebootModalShown READ rebootModalShown NOTIFY modalShownChanged)
    Q_PROPERTY(DesktopRebootModalState *modalState READ modalState NOTIFY modalShownChanged)

public:
    // The largest 32-bit signed integer. Showing and cancelling must use the same id, or the toast
    // would stay after the need has gone.
    static constexpr int rebootToastId = 2147483647;
    static inline const QString modalRouteName = QStringLiteral("rebootModalRoute");

    // The references are kept, not owned, so these services must outlive the controller. The two
    // pointers may be null: the window is then not raised, or the view gets no appState.
    struct Services {
        ServerApi &serverApi;
        LocalNotificationsService &toasts;
        RunningApplicationsService &runningApplications;
        Navigator &navigator;
        DesktopWindowManager *windowManager = nullptr;
        KioskAppState *appState = nullptr; // handed to the modal's view
    };
    DesktopRebootController(Services services, DesktopRebootModalState::Options modalOptions = {},
                            QObject *parent = nullptr);

    bool shouldReboot() const { return m_currentRebootStatus.shouldReboot == true; }
    bool rebootModalShown() const { return m_rebootModalShown; }
    const RebootStatus &currentRebootStatus() const { return m_currentRebootStatus; }
    // Null while no modal is shown.
    DesktopRebootModalState *modalState() const { return m_modalState; }

    Q_INVOKABLE void showRebootModal();
    Q_INVOKABLE void closeRebootModal();
    void updateRebootStatus(const RebootStatus &status);

signals:
    void statusChanged();
    void modalShownChanged();

private:
    Services m_services;
    DesktopRebootModalState::Options m_modalOptions;
    RebootStatus m_currentRebootStatus;
    bool m_rebootModalShown = false;
    // 0 means that no route is known.
    int m_modalRouteId = 0;
    // Owned as a child object; the guarded pointer turns null if the state is destroyed elsewhere.
    QPointer<DesktopRebootModalState> m_modalState;
};
