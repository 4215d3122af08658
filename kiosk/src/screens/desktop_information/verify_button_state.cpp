/*
 * Takes a press of the button through one server request and shows its progress as a status, from
 * which the label and the enabled state are derived. press() checks the preconditions and starts
 * the coroutine verify(), which moves the status on through setStatus(), so QML reads both again
 * on statusChanged. A failed request returns to notSent and can be repeated; an accepted one
 * leaves the button disabled.
 */
#include "screens/desktop_information/verify_button_state.h"

#include "diagnostics/logging/logging.h"
#include "navigation/navigation.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

VerifyButtonState::VerifyButtonState(QObject *parent)
    : QObject(parent)
{
}

void VerifyButtonState::setServices(ScreenServices *services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    if (m_services && m_services->appState()) {
        // The button's label speaks the language of the moment.
        connect(m_services->appState(), &KioskAppState::languageChanged, this, &VerifyButtonState::statusChanged);
    }
    emit servicesChanged();
    emit statusChanged();
}

QString VerifyButtonState::text() const
{
    const char *english = "Verify Device";
    if (m_status == VerificationStatus::pending) {
        english = "Verify Request Pending";
    } else if (m_status == VerificationStatus::sentSuccess) {
        english = "Verify Request Accepted";
    }
    return m_services ? m_services->text(english) : QString::fromUtf8(english);
}

void VerifyButtonState::setStatus(VerificationStatus status)
{
    if (m_status != status) {
        m_status = status;
        emit statusChanged();
    }
}

void VerifyButtonState::press()
{
    // verify() sets pending before it first suspends, so a second press during the request stops
    // at enabled().
    if (!enabled() || !m_services || !m_services->serverApi || !m_services->connectedForAction()) {
        return;
    }
    QCoro::connect(verify(), this, [] {});
}

QCoro::Task<> VerifyButtonState::verify()
{
    // The button can be destroyed while the request is awaited; the handlers below therefore set
    // local flags and leave the members alone until this pointer is checked.
    QPointer<VerifyButtonState> self(this);
    setStatus(VerificationStatus::pending);
    ServerApi *api = m_services->serverApi;
    bool locked = false;
    bool failedRequest = false;
    try {
        co_await api->verifyDevice();
    } catch (const ServerApiDeviceLockedException &) {
        locked = true;
    } catch (const ServerApiException &error) {
        logger().w(QStringLiteral("Verify request failed: ") + error.text());
        failedRequest = true;
    }
    if (!self || !m_services) {
        co_return;
    }
    if (locked) {
        // The status stays pending on this path, so the button remains disabled while the home
        // screen takes over.
        redirectToHomeScreen(m_services->navigator);
    } else if (failedRequest) {
        setStatus(VerificationStatus::notSent);
        m_services->snackBar(m_services->text("Verification Failed"), ScreenServices::SnackBarKind::error);
    } else {
        setStatus(VerificationStatus::sentSuccess);
        m_services->snackBar(m_services->text("Verification sent successfully"), ScreenServices::SnackBarKind::success);
    }
    // Navigation or a slot of statusChanged may have destroyed the button by now, hence the second
    // check.
    if (self) {
        emit finished();
    }
}
