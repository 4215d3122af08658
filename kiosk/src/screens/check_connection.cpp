/*
 * Runs an action only while connected and otherwise shows an error dialog that can close itself.
 * checkConnection creates a ConnectionErrorModalState, passes it to the dialog's view and links
 * the two; onUpdate then watches the server API and closes the dialog with the answer false once
 * server and client connections are both back.
 */
#include "screens/check_connection.h"

#include "navigation/dialog_handle.h"
#include "navigation/navigation.h"

#include <QCoreApplication>

const char *connectionErrorText(const ServerApi &api)
{
    const std::optional<ControllerState> &state = api.controllerState();
    // The client text needs an enrolled state reporting connected while the socket is down; an
    // unset connected counts as false.
    if (state && countsAsEnrolled(state) && state->connected.value_or(false) && !api.socketConnected()) {
        return QT_TRANSLATE_NOOP("Kiosk", "Connection to the client failed. Please contact your admin.");
    }
    return QT_TRANSLATE_NOOP("Kiosk",
                             "Connection to the server failed. Please check your internet connection or contact your admin.");
}

const char *noConnectionText(ConnectionStatus status)
{
    return status == ConnectionStatus::notConnectedToZPCLD
        ? QT_TRANSLATE_NOOP("Kiosk", "Connection to the client failed. Please contact your admin.")
        : QT_TRANSLATE_NOOP("Kiosk",
                            "Connection to the server failed. Please check your internet connection or contact your admin.");
}

ConnectionErrorModalState::ConnectionErrorModalState(ServerApi &api, QString text, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_text(std::move(text))
{
    connect(&api, &ServerApi::onUpdate, this, &ConnectionErrorModalState::onUpdate);
}

void ConnectionErrorModalState::onUpdate(ServerUpdate update)
{
    if (update != ServerUpdate::appList) {
        return;
    }
    const std::optional<ControllerState> &state = m_api.controllerState();
    if (state && state->connected.value_or(false) && m_api.socketConnected()) {
        // Disconnecting first keeps a further update from closing the dialog twice.
        disconnect(&m_api, nullptr, this, nullptr);
        if (m_dialog) {
            m_dialog->close(false);
        }
    }
}

bool checkConnection(ServerApi &api, Navigator &navigator, const std::function<QString(const char *)> &translate,
                     const std::function<void()> &action)
{
    if (api.connectionStatus() == ConnectionStatus::connected) {
        action();
        return true;
    }
    // Created without a parent because the dialog needs it in its properties before the handle
    // exists; setParent below then lets it be deleted with the handle.
    auto *state = new ConnectionErrorModalState(api, translate(connectionErrorText(api)));
    QPointer<DialogHandle> dialog = openDialog(
        navigator, {connectionErrorModalRoute, QUrl(QStringLiteral("qrc:/Kiosk/ConnectionErrorModal.qml")),
                    {{QStringLiteral("modalState"), QVariant::fromValue(state)}}});
    state->setParent(dialog);
    state->setDialog(dialog);
    return false;
}
