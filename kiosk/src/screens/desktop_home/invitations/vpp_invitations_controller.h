#pragma once

#include "zpcld/link/cancel_token.h"

#include <QCoro/QCoroTask>

#include <QObject>

#include <functional>

class DesktopWindowManager;
class ServerApi;
class VppInvites;

// The home screen's check for purchased-app invitations (the home screen
// runs it after its first frame and every 30 seconds). Only where the
// theme's platform is macOS; elsewhere nothing is ever asked.
class VppInvitationsController : public QObject {
    Q_OBJECT

public:
    struct Options {
#ifdef Q_OS_MACOS
        bool platformIsMacOS = true;
#else
        bool platformIsMacOS = false;
#endif
    };

    VppInvitationsController(ServerApi &serverApi, VppInvites &invites, DesktopWindowManager *windowManager,
                             Options options, QObject *parent = nullptr);

    bool isActive() const { return m_platformIsMacOS; }
    VppInvites &invites() const { return m_invites; }
    // onFetchFailed: called when the check fails with a daemon error other
    // than a cancellation or a locked or missing device.
    QCoro::Task<> checkForVppInvitations(CancelTokenPtr token, bool forceIfHidden = false,
                                         std::function<void(const QString &error)> onFetchFailed = {});

private:
    ServerApi &m_serverApi;
    VppInvites &m_invites;
    DesktopWindowManager *m_windowManager;
    bool m_platformIsMacOS;
};
