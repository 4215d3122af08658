#pragma once

#include "services/running_application.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>

// The user's running programs, as the screens see them. applicationsChanged
// and applicationsFailed form a broadcast stream: the first listener
// (addListener) starts it, the last one leaving (removeListener) stops it,
// and lists are not replayed to later listeners.
class RunningApplicationsService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void addListener() = 0;
    virtual void removeListener() = 0;

    // Failures are logged and not passed on.
    virtual QCoro::Task<> quit(RunningApplication application) = 0;
    virtual QCoro::Task<> quitAll() = 0;

signals:
    void applicationsChanged(const QList<RunningApplication> &applications);
    void applicationsFailed(const QString &error);
};

// Listens to the running-programs stream for as long as it exists.
class RunningApplicationsListening {
public:
    explicit RunningApplicationsListening(RunningApplicationsService &service)
        : m_service(service)
    {
        m_service.addListener();
    }
    ~RunningApplicationsListening() { m_service.removeListener(); }
    RunningApplicationsListening(const RunningApplicationsListening &) = delete;
    RunningApplicationsListening &operator=(const RunningApplicationsListening &) = delete;

private:
    RunningApplicationsService &m_service;
};
