/*
 * Gives the pages their view of the connection and passes texts, messages and URLs on to whichever
 * hooks are set, with a fallback for those that are not. The connection answers are computed from
 * ServerApi at the time of the call, and its onUpdate signal is forwarded as connectionChanged so
 * that QML asks again.
 */
#include "screens/screen_services.h"

#include "diagnostics/logging/logging.h"
#include "services/platform/open_url_service.h"
#include "themes/kiosk_app_state.h"
#include "zpcld/link/server_api.h"

#include <QCoro/QCoroTask>

namespace {

// The URL is taken by value because the coroutine can outlive the caller's string; the services
// are checked again after the wait, before a message is shown.
QCoro::Task<> openUrlTask(OpenUrlService *opener, QString url, QPointer<ScreenServices> services)
{
    try {
        co_await opener->openUrl(url);
    } catch (const KioskException &error) {
        logger().w(QStringLiteral("Could not launch ") + url + QStringLiteral(": ") + error.toString());
        if (services) {
            services->snackBar(services->text("Could not launch ") + url, ScreenServices::SnackBarKind::error);
        }
    }
}

} // namespace

ScreenServices::ScreenServices(KioskAppState *appState, ServerApi *serverApi, QObject *parent)
    : QObject(parent)
    , serverApi(serverApi)
    , m_appState(appState)
{
    if (serverApi) {
        connect(serverApi, &ServerApi::onUpdate, this, &ScreenServices::connectionChanged);
    }
}

bool ScreenServices::showConnectionMessage() const
{
    // Without a link the message is shown, yet clientConnectionFailed() answers false.
    if (!serverApi) {
        return true;
    }
    return serverApi->connectionStatus() != ConnectionStatus::connected
        || !countsAsEnrolled(serverApi->controllerState());
}

bool ScreenServices::clientConnectionFailed() const
{
    if (!serverApi) {
        return false;
    }
    // Enrolment is tested first: a device that is not enrolled gives false here even at
    // notConnectedToZPCLD, while showConnectionMessage() gives true.
    if (!countsAsEnrolled(serverApi->controllerState())) {
        return false;
    }
    return serverApi->connectionStatus() == ConnectionStatus::notConnectedToZPCLD;
}

QString ScreenServices::text(const char *english) const
{
    return translate ? translate(english) : QString::fromUtf8(english);
}

void ScreenServices::snackBar(const QString &text, SnackBarKind kind) const
{
    // The first receiver present takes the message: the queue, then the hook, then the log.
    if (snackBars) {
        snackBars->showSnackBar(text, kind == SnackBarKind::error ? SnackBarType::error : SnackBarType::success);
        return;
    }
    if (showSnackBar) {
        showSnackBar(text, kind);
        return;
    }
    logger().i(QStringLiteral("Message: ") + text);
}

bool ScreenServices::connectedForAction() const
{
    if (checkConnection) {
        return checkConnection();
    }
    return serverApi && serverApi->connectionStatus() == ConnectionStatus::connected;
}

void ScreenServices::openUrl(const QString &url)
{
    if (!urlOpener) {
        return;
    }
    QCoro::connect(openUrlTask(urlOpener, url, QPointer<ScreenServices>(this)), this, [] {});
}
