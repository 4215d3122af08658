#pragma once

#include "diagnostics/logging/prefix_logger.h"
#include "services/running_applications_channel.h"
#include "services/running_applications_service.h"

#include <QHash>
#include <QTimer>

#include <chrono>

// Lists the user's running programs through the window host every poll
// period while someone listens, hides the ones the ignored-applications file
// names, caches their icons and asks programs to quit.
class DesktopRunningApplicationsService : public RunningApplicationsService {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultPollPeriod{3000};

    DesktopRunningApplicationsService(RunningApplicationsChannel &channel, QString ignoredApplicationsFilePath,
                                      std::chrono::milliseconds pollPeriod = defaultPollPeriod,
                                      QObject *parent = nullptr);

    void addListener() override;
    void removeListener() override;
    bool isPolling() const { return m_pollTimer.isActive(); }

    QCoro::Task<> quit(RunningApplication application) override;
    QCoro::Task<> quitAll() override;

    const QString &ignoredApplicationsFilePath() const { return m_ignoredApplicationsFilePath; }

    // One listing with the ignore rule applied, sorted by name.
    QCoro::Task<QList<RunningApplication>> list();

private:
    void startPolling();
    void stopPolling();
    QCoro::Task<> refresh();
    QCoro::Task<std::optional<RunningApplication>> parse(QVariant entry);
    QCoro::Task<std::optional<QByteArray>> icon(QString iconId);

    RunningApplicationsChannel &m_channel;
    QString m_ignoredApplicationsFilePath;
    PrefixLogger m_log;
    QHash<QString, std::optional<QByteArray>> m_iconCache;
    QTimer m_pollTimer;
    int m_listeners = 0;
};
