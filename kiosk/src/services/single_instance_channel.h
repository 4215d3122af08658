#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One kiosk per user session: the running kiosk listens on a local socket
// (a named pipe on Windows) whose name is private to the user and the
// session; a second start hands it a method call of "kiosk2/native" and ends.
// A message is one JSON line {"v": 1, "method": ..., "argument": ...}.
class SingleInstanceChannel : public QObject {
    Q_OBJECT

public:
    struct Message {
        QString method;
        QVariant argument;
    };
    using Handler = std::function<void(const QString &method, const QVariant &argument)>;

    static constexpr int version = 1;
    // A longer line is dropped with its connection.
    static constexpr qsizetype maxMessageSize = 64 * 1024;

    explicit SingleInstanceChannel(QString name, QObject *parent = nullptr);
    ~SingleInstanceChannel() override;

    // The name for this user's login session.
    static QString nameForThisSession();

    // Hands the call to the kiosk listening on the name; false when none
    // took it within the time.
    static bool sendToRunning(const QString &name, const Message &message,
                              std::chrono::milliseconds timeout = std::chrono::milliseconds(500));

    // Listens for calls from later starts. A name left behind by a kiosk
    // that crashed is taken over; false while another kiosk listens on it.
    bool listen(Handler handler);

    static QByteArray encode(const Message &message);
    // None for a line that is not a message of this version.
    static std::optional<Message> decode(const QByteArray &line);

private:
    void acceptConnections();
    void readLines(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
    Handler m_handler;
};
