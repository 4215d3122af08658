/*
 * Runs the invitation check on a timer and hands the work to the session hooks. Each check
 * replaces m_token, so at most the newest one is left uncancelled, and errors come back through a
 * callback that ends in failed(). Call setUp() before start(), or the first check is skipped.
 */
#include "screens/desktop_home/invitations/invitation_check.h"

#include "diagnostics/logging/logging.h"
#include "screens/desktop_home/home_session_hooks.h"
#include "zpcld/link/server_api.h"

#include <QPointer>

InvitationCheck::InvitationCheck(QObject *parent)
    : QObject(parent)
    , m_log(getPrefixLogger(QStringLiteral("[Desktop Home Screen] ")))
{
    m_timer.setInterval(std::chrono::seconds(30));
    connect(&m_timer, &QTimer::timeout, this, [this] { check(false); });
}

InvitationCheck::~InvitationCheck()
{
    // A check still under way is cancelled, so it does not go on for an owner that is gone.
    m_timer.stop();
    if (m_token) {
        m_token->cancel();
    }
}

void InvitationCheck::setUp(ServerApi *api, HomeSessionHooks *hooks, std::chrono::milliseconds interval)
{
    m_api = api;
    m_hooks = hooks;
    m_timer.setInterval(interval);
}

void InvitationCheck::start()
{
    check(true);
    // The timer first fires after a full interval, which is why the first check is made directly.
    m_timer.start();
}

void InvitationCheck::check(bool showWhenHidden)
{
    if (!m_api || !m_hooks) {
        return;
    }
    if (m_token) {
        m_token->cancel();
    }
    m_token = m_api->newCancelToken();
    const QPointer<InvitationCheck> self(this);
    m_hooks->checkForInvitations(m_token, showWhenHidden, [self](const QString &error) {
        if (self) {
            self->checkFailed(error);
        }
    });
}

void InvitationCheck::checkFailed(const QString &error)
{
    m_log.w(QStringLiteral("Failed to fetch purchased-app invitations: ") + error);
    emit failed();
}
