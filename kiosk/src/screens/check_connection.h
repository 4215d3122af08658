#pragma once

#include "zpcld/link/server_api.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Navigator;
class DialogHandle;

// The connection dialog's text: the client text when the daemon reports a
// server connection for an enrolled device but the kiosk's socket is down,
// the server text otherwise. English source texts.
const char *connectionErrorText(const ServerApi &api);
// The warning banner's text for a connection status.
const char *noConnectionText(ConnectionStatus status);

// The state of the connection dialog: closes it by itself once a state
// update shows a complete connection.
class ConnectionErrorModalState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by checkConnection")
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    ConnectionErrorModalState(ServerApi &api, QString text, QObject *parent = nullptr);

    void setDialog(DialogHandle *dialog) { m_dialog = dialog; }
    QString text() const { return m_text; }

private:
    void onUpdate(ServerUpdate update);

    ServerApi &m_api;
    QString m_text;
    QPointer<DialogHandle> m_dialog;
};

// Runs the action while the daemon link is connected; otherwise opens the
// connection dialog and drops the action. Answers whether it ran.
bool checkConnection(ServerApi &api, Navigator &navigator, const std::function<QString(const char *)> &translate,
                     const std::function<void()> &action);

inline const QString connectionErrorModalRoute = QStringLiteral("connectionErrorModalRoute");
