/*
 * Wraps Qt's asynchronous host lookup in a one-time result tied to a context object: it completes
 * with the lookup's answer, or with an "abandoned" error if the context is destroyed first.
 */
#include "api/desktop/host_lookup.h"

#include <QObject>

OneShot<QHostInfo> lookUpHost(const QString &host, QObject *context)
{
    OneShot<QHostInfo> result;
    auto *receiver = new QObject(context);
    QObject::connect(receiver, &QObject::destroyed, [result] {
        QHostInfo abandoned;
        abandoned.setError(QHostInfo::UnknownError);
        abandoned.setErrorString(QStringLiteral("host lookup abandoned"));
        result.complete(abandoned);
    });
    QHostInfo::lookupHost(host, receiver, [result, receiver](const QHostInfo &info) {
        result.complete(info);
        // Destroying the receiver also runs the destroyed handler above, so complete is called a
        // second time, after the real answer.
        receiver->deleteLater();
    });
    return result;
}
