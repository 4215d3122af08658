#pragma once

#include "diagnostics/logging/prefix_logger.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One kiosk per user session: the running kiosk listens on a local socket
// (a named pipe on Windows) whose name is private to the user and the
// session; a second start hands it a method call of "kiosk2/native" and ends.
// A message is one JSON line {"v": 1, "method": ..., "argument": ...}.
//
// Only the user's own processes are served: the socket lies in a folder of
// the user's alone (the pipe's name holds the user's account and its access
// list admits that account alone), and each end checks the other's account
// before reading or writing anything. The kiosk that listens holds a lock
// file beside the name for as long as it runs, so a later start never takes
// the name of a live kiosk, even one that is slow to answer.
class SingleInstanceChannel : public QObject {
    Q_OBJECT

public:
    struct Message {
        QString method;
        QVariant argument;
    };
    using Handler = std::function<void(const QString &method, const QVariant &argument)>;

    enum class ListenResult {
        // This kiosk serves the name.
        listening,
        // Another kiosk of this user and session holds the name: hand it the call.
        anotherRuns,
        // The name cannot be served safely or at all (logged): run without the channel.
        failed,
    };

    static constexpr int version = 1;
    // A longer line is dropped with its connection.
    static constexpr qsizetype maxMessageSize = 64 * 1024;
    // Calls kept until a handler is set; later ones are dropped.
    static constexpr qsizetype maxHeldCalls = 16;

    explicit SingleInstanceChannel(QString name, QObject *parent = nullptr);
    ~SingleInstanceChannel() override;

    // The name for this user's login session: on Linux a socket in
    // $XDG_RUNTIME_DIR, or without it in "kiosk-<user id>" under the
    // temporary folder; on Windows a pipe whose name holds the user's
    // account. Empty when the account cannot be read.
    static QString nameForThisSession();

    // The lock file a listening kiosk holds beside the name.
    static QString lockFileName(const QString &name);

    // Hands the call to the kiosk listening on the name; false when none of
    // this user took it within the time. startWait: how long to keep trying
    // while nobody listens yet (a kiosk holding the name may be starting).
    static bool sendToRunning(const QString &name, const Message &message,
                              std::chrono::milliseconds timeout = std::chrono::milliseconds(500),
                              std::chrono::milliseconds startWait = std::chrono::milliseconds(0));

    // Listens for calls from later starts. A name left behind by a kiosk
    // that crashed is taken over. Calls are held until a handler is set.
    ListenResult listen();

    // From now on calls go to the handler; those held go first, in the
    // order they came.
    void setHandler(Handler handler);

    // The calls that wait for a handler.
    const QList<Message> &heldCalls() const { return m_heldCalls; }

    static QByteArray encode(const Message &message);
    // None for a line that is not a message of this version.
    static std::optional<Message> decode(const QByteArray &line);
    // Whether a later start sends this call: "showMainWindow" without an
    // argument, "openDeepLink" or "setLanguage" with a text.
    static bool isCallOfALaterStart(const Message &message);

private:
    ListenResult fail(const QString &reason);
    // Whether a process of this user answers on the name; nothing when none
    // answers at all.
    std::optional<bool> probe();
    bool takeName();
    void acceptConnections();
    void readLines(QLocalSocket *socket);
    void deliver(const Message &message);

    QString m_name;
    PrefixLogger m_log;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    Handler m_handler;
    QList<Message> m_heldCalls;
};
