#pragma once

#include "diagnostics/log_collection/log_collector.h"
#include "screens/screen_services.h"
#include "services/config/zpcld_app_configuration.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

// The "Collect logs" button: writes one archive for the helpdesk (kiosk
// logs, the configuration without its secrets, versions, the daemon
// connection), reports where it went and shows that folder.
class CollectLogsButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScreenServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QString clientVersion READ clientVersion WRITE setClientVersion NOTIFY clientVersionChanged)
    Q_PROPERTY(QString text READ text NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged)
    Q_PROPERTY(QString archivePath READ archivePath NOTIFY statusChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY statusChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)

public:
    explicit CollectLogsButtonState(QObject *parent = nullptr);
    ~CollectLogsButtonState() override;

    ScreenServices *services() const { return m_services; }
    void setServices(ScreenServices *services);
    // The daemon's client version, when the page has it.
    QString clientVersion() const { return m_clientVersion; }
    void setClientVersion(const QString &version);

    Q_INVOKABLE void press();

    QString text() const;
    bool busy() const { return m_busy; }
    // The last archive written; empty before.
    QString archivePath() const { return m_archivePath; }
    // Where the last archive went, or why it could not be written.
    QString resultText() const { return m_resultText; }
    bool failed() const { return m_failed; }

    // The reports written into the archive.
    QString versionsReport() const;
    QString connectionReport() const;

signals:
    void servicesChanged();
    void clientVersionChanged();
    void statusChanged();
    // The archive was written or failed.
    void finished();

private:
    QCoro::Task<> collect();
    // Reads the logs and writes the archive away from the UI thread.
    QCoro::Task<LogArchive::Outcome> writeArchive(LogSources sources, QString folder);
    LogSources sources(const ZpcldAppConfiguration &configuration) const;
    QString destination() const;
    void report(const LogArchive::Outcome &outcome);
    QCoro::Task<> showFolder(QString folder);
    QString translated(const char *english) const;

    QPointer<ScreenServices> m_services;
    QString m_clientVersion;
    bool m_busy = false;
    bool m_failed = false;
    QString m_archivePath;
    QString m_resultText;
    QThreadPool m_work;
};
