#pragma once

#include "diagnostics/logging/kiosk_exception.h"
#include "utils/one_shot.h"

#include <QAbstractSocket>

#include <memory>
#include <vector>

// A socket failure: refused connect, read or write error.
class ZpcldSocketException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("SocketException"); }
};

// Completes with true when the socket emits `ready`, with false when it is
// closed, fails or becomes unconnected first. The socket must stay alive
// until the signal completes: it is only ever aborted, never deleted, while
// somebody waits on it.
template <typename Signal>
OneShot<bool> readyOrClosed(QAbstractSocket *socket, Signal ready)
{
    OneShot<bool> result;
    auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
    auto finish = [result, connections](bool isReady) {
        for (const auto &connection : *connections) {
            QObject::disconnect(connection);
        }
        result.complete(isReady);
    };
    connections->push_back(QObject::connect(socket, ready, socket, [finish] { finish(true); }));
    connections->push_back(
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, [finish] { finish(false); }));
    connections->push_back(
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [finish] { finish(false); }));
    connections->push_back(QObject::connect(socket, &QAbstractSocket::stateChanged, socket,
                                            [finish](QAbstractSocket::SocketState state) {
                                                if (state == QAbstractSocket::UnconnectedState) {
                                                    finish(false);
                                                }
                                            }));
    connections->push_back(QObject::connect(socket, &QObject::destroyed, [finish] { finish(false); }));
    return result;
}
