#include "zpcld/link/host_lookup.h"

#include <QObject>

namespace {

// Receives the lookup's result through a named slot. Qt's resolver keeps a
// functor handed to it for good when its context goes before the answer
// comes; a slot connection is simply dropped with its receiver.
class HostLookupReceiver : public QObject {
    Q_OBJECT

public:
    HostLookupReceiver(OneShot<QHostInfo> result, QObject *context)
        : QObject(context)
        , m_result(std::move(result))
    {
    }

    ~HostLookupReceiver() override
    {
        QHostInfo abandoned;
        abandoned.setError(QHostInfo::UnknownError);
        abandoned.setErrorString(QStringLiteral("host lookup abandoned"));
        m_result.complete(abandoned);
    }

public slots:
    void lookedUp(const QHostInfo &info)
    {
        m_result.complete(info);
        deleteLater();
    }

private:
    OneShot<QHostInfo> m_result;
};

} // namespace

OneShot<QHostInfo> lookUpHost(const QString &host, QObject *context)
{
    OneShot<QHostInfo> result;
    auto *receiver = new HostLookupReceiver(result, context);
    QHostInfo::lookupHost(host, receiver, SLOT(lookedUp(QHostInfo)));
    return result;
}

#include "host_lookup.moc"
