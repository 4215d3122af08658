#pragma once

#include "api/desktop/cancel_token.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class DesktopWindowManager;
class ServerApi;
class VppInvites;

// The home screen's checks for purchased-app invitations: once right after
// the first frame, then every 30 seconds while the window is visible. Only
// where the theme's platform is macOS; elsewhere nothing is ever asked.
class VppInvitationsController : public QObject {
    Q_OBJECT

public:
    struct Options {
#ifdef Q_OS_MACOS
        bool platformIsMacOS = true;
#else
        bool platformIsMacOS = false;
#endif
        std::chrono::milliseconds period{30000};
    };

    // onFetchFailed: a check failed with a daemon error other than a
    // cancellation or a locked device.
    VppInvitationsController(ServerApi &serverApi, VppInvites &invites, DesktopWindowManager *windowManager,
                             std::function<void()> onFetchFailed, Options options, QObject *parent = nullptr);

    bool isActive() const { return m_platformIsMacOS; }
    // The first check, shown even while the window is hidden, and the timer.
    void start();
    QCoro::Task<> checkForVppInvitations(bool forceIfHidden = false);

private:
    void tick();

    ServerApi &m_serverApi;
    VppInvites &m_invites;
    DesktopWindowManager *m_windowManager;
    std::function<void()> m_onFetchFailed;
    bool m_platformIsMacOS;
    CancelTokenPtr m_cancelToken;
    QTimer m_timer;
};
