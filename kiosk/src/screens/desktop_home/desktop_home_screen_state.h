#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The home screen's state as far as the frame needs it: whether the
// connection banner is shown and which text it carries.
class DesktopHomeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application start")
    Q_PROPERTY(bool showConnectionBanner READ showConnectionBanner NOTIFY connectionChanged)
    Q_PROPERTY(bool clientConnectionFailed READ clientConnectionFailed NOTIFY connectionChanged)

public:
    enum class Connection { connected, notConnected, notConnectedToZpcld };

    explicit DesktopHomeScreenState(QObject *parent = nullptr);

    void setConnection(Connection connection);
    Connection connection() const { return m_connection; }

    bool showConnectionBanner() const { return m_connection != Connection::connected; }
    bool clientConnectionFailed() const { return m_connection == Connection::notConnectedToZpcld; }

signals:
    void connectionChanged();

private:
    Connection m_connection = Connection::notConnectedToZpcld;
};
