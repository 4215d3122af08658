/*
 * Gathers the kiosk's logs, settings, versions and connection state into one archive on request
 * and tells the user where it went. A press starts a coroutine that reads the configuration,
 * assembles the sources on the object's own thread, hands them to a pool thread for writing, then
 * reports the outcome and opens the folder. The busy flag, set before the first wait and cleared
 * with the report, keeps a second press out. After the waits for the configuration and for the
 * archive, the coroutine goes on only if the object and its services still exist.
 */
#include "screens/desktop_information/collect_logs_button_state.h"

#include "diagnostics/log_collection/log_archive.h"
#include "diagnostics/logging/logging.h"
#include "services/package_info_service.h"
#include "services/platform/open_url_service.h"
#include "zpcld/link/server_api.h"

#include <QCoro/QCoroFuture>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QSysInfo>

namespace {

// An empty optional becomes "unknown", so the report keeps a missing value apart from a plain
// "no".
QString yesNo(const std::optional<bool> &value)
{
    if (!value) {
        return QStringLiteral("unknown");
    }
    return *value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString connectionStatusName(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::connected:
        return QStringLiteral("connected");
    case ConnectionStatus::notConnected:
        return QStringLiteral("no server connection");
    case ConnectionStatus::notConnectedToZPCLD:
        return QStringLiteral("no connection to the client daemon");
    }
    // Reached only by a value outside the named cases. The switch has no default, so a compiler
    // can warn when a new status is not handled.
    return QStringLiteral("unknown");
}

QString trackingStateName(const std::optional<TrackingState> &state)
{
    if (!state) {
        return QStringLiteral("unknown");
    }
    switch (*state) {
    case TrackingState::untracked:
        return QStringLiteral("untracked");
    case TrackingState::tracked:
        return QStringLiteral("tracked");
    case TrackingState::missing:
        return QStringLiteral("missing");
    }
    return QStringLiteral("unknown");
}

// Each field is listed by hand, so a field added to the configuration reaches the archive only
// when a line for it is added here.
QList<std::pair<QString, QString>> configurationValues(const ZpcldAppConfiguration &configuration)
{
    QList<std::pair<QString, QString>> values = {
        {QStringLiteral("server"), configuration.server},
        {QStringLiteral("kioskPort"), QString::number(configuration.kioskPort)},
        {QStringLiteral("monitorPort"), QString::number(configuration.monitorPort)},
        {QStringLiteral("primaryPort"), QString::number(configuration.primaryPort)},
        {QStringLiteral("debugLevel"), QString::number(configuration.debugLevel)},
        {QStringLiteral("fileCheckInterval"), QString::number(configuration.fileCheckInterval)},
        {QStringLiteral("tickleInterval"), QString::number(configuration.tickleInterval)},
        {QStringLiteral("allowedUrlSchemes"), configuration.allowedUrlSchemes},
    };
    for (std::size_t n = 0; n < configuration.boosters.size(); ++n) {
        const BoosterConfig &booster = configuration.boosters[n];
        // Unset boosters are skipped but keep their number: with the first unset and the second
        // set, the only entry is "booster2".
        if (booster.isSet()) {
            values.append({QStringLiteral("booster%1").arg(n + 1),
                           booster.server + QLatin1Char(':') + QString::number(booster.port)});
        }
    }
    return values;
}

} // namespace

CollectLogsButtonState::CollectLogsButtonState(QObject *parent)
    : QObject(parent)
{
}

CollectLogsButtonState::~CollectLogsButtonState()
{
    // Blocks until a running archive write has ended. The job works on its own copies and does not
    // touch this object.
    m_work.waitForDone();
}

void CollectLogsButtonState::setServices(ScreenServices *services)
{
    // Setting the same services again must not connect a second time, or one language change would
    // emit statusChanged twice.
    if (m_services == services) {
        return;
    }
    m_services = services;
    if (m_services && m_services->appState()) {
        // The button's label speaks the language of the moment.
        connect(m_services->appState(), &KioskAppState::languageChanged, this, &CollectLogsButtonState::statusChanged);
    }
    emit servicesChanged();
    // The label is translated through the services, so replacing them can change it while the busy
    // flag stays the same.
    emit statusChanged();
}

void CollectLogsButtonState::setClientVersion(const QString &version)
{
    if (m_clientVersion != version) {
        m_clientVersion = version;
        emit clientVersionChanged();
    }
}

QString CollectLogsButtonState::translated(const char *english) const
{
    // Without services the English source text is shown, so the button has a label before they are
    // bound.
    return m_services ? m_services->text(english) : QString::fromUtf8(english);
}

QString CollectLogsButtonState::text() const
{
    return translated(m_busy ? "Collecting logs..." : "Collect logs");
}

void CollectLogsButtonState::press()
{
    // collect() uses m_services without a check before its first wait, so the null test has to
    // happen here.
    if (m_busy || !m_services) {
        return;
    }
    // A QCoro task runs at once up to its first wait, so m_busy is already true when press()
    // returns.
    QCoro::connect(collect(), this, [] {});
}

QCoro::Task<> CollectLogsButtonState::collect()
{
    // The object may be destroyed while the coroutine waits. This pointer lives in the coroutine's
    // frame and turns null when that happens.
    QPointer<CollectLogsButtonState> self(this);
    m_busy = true;
    emit statusChanged();
    ZpcldAppConfiguration configuration;
    if (m_services->configuration) {
        configuration = co_await m_services->configuration->getConfiguration();
    }
    // self is tested first because m_services is itself a member of the object that may be gone.
    if (!self || !m_services) {
        co_return;
    }
    logger().i(QStringLiteral("Collecting the logs for the helpdesk"));
    const LogArchive::Outcome outcome = co_await writeArchive(sources(configuration), destination());
    if (!self || !m_services) {
        co_return;
    }
    report(outcome);
    if (outcome.ok() && m_services->urlOpener) {
        co_await showFolder(QFileInfo(outcome.path).absolutePath());
    }
    // Opening the folder was one more wait, so the object is checked again. finished() is emitted
    // after a failed write too.
    if (self) {
        emit finished();
    }
}

QCoro::Task<LogArchive::Outcome> CollectLogsButtonState::writeArchive(LogSources sources, QString folder)
{
    // QPromise can only be moved; sharing it lets the job be copied, as storing it in a
    // std::function requires. Awaiting the future resumes on the waiting thread, so collect() may
    // touch members again afterwards.
    auto promise = std::make_shared<QPromise<LogArchive::Outcome>>();
    QFuture<LogArchive::Outcome> written = promise->future();
    promise->start();
    m_work.start([promise, sources = std::move(sources), folder = std::move(folder)] {
        promise->addResult(LogArchive::write(folder, QDateTime::currentDateTime(), LogCollector(sources).entries()));
        promise->finish();
    });
    co_return co_await written;
}

QString CollectLogsButtonState::destination() const
{
    // A folder set in the services is used as it is; only the default one is created here.
    if (!m_services->archiveFolder.isEmpty()) {
        return m_services->archiveFolder;
    }
    const QString folder = LogArchive::defaultFolder();
    // Documents may not exist yet on a fresh account.
    QDir().mkpath(folder);
    return folder;
}

void CollectLogsButtonState::report(const LogArchive::Outcome &outcome)
{
    // Cleared before statusChanged, so bindings that read the label again find "Collect logs".
    m_busy = false;
    m_failed = !outcome.ok();
    if (outcome.ok()) {
        // Set on success only: after a failed run the path still names the previous archive, while
        // m_failed and m_resultText describe the failure.
        m_archivePath = outcome.path;
        // The path goes in after the translation, because the lookup needs the fixed text with its
        // {path} placeholder.
        m_resultText = translated("Logs saved to {path}").replace(QStringLiteral("{path}"),
                                                                  QDir::toNativeSeparators(outcome.path));
        logger().i(QStringLiteral("Logs collected in ") + outcome.path);
    } else {
        m_resultText = translated("Could not save the logs: {error}").replace(QStringLiteral("{error}"), outcome.error);
        logger().w(QStringLiteral("Cannot collect the logs: ") + outcome.error);
    }
    emit statusChanged();
    m_services->snackBar(m_resultText,
                         outcome.ok() ? ScreenServices::SnackBarKind::success : ScreenServices::SnackBarKind::error);
}

QCoro::Task<> CollectLogsButtonState::showFolder(QString folder)
{
    try {
        // A KioskException ends here, so collect() still reaches finished().
        co_await m_services->urlOpener->openFolder(folder);
    } catch (const KioskException &error) {
        // The path is on the screen already: the folder not opening is no error of the user's.
        logger().w(QStringLiteral("Cannot show the folder ") + folder + QStringLiteral(": ") + error.toString());
    }
}

LogSources CollectLogsButtonState::sources(const ZpcldAppConfiguration &configuration) const
{
    LogSources sources;
    sources.logFolder = m_services->logFolder;
    sources.settingsFile = m_services->settingsFile;
    // The same test as in collect(): without a configuration service the argument holds only
    // default values, which would look like real settings in the archive.
    if (m_services->configuration) {
        sources.configuration = configurationValues(configuration);
    }
    sources.versions = versionsReport();
    sources.connection = connectionReport();
    return sources;
}

QString CollectLogsButtonState::versionsReport() const
{
    QStringList lines;
    if (m_services && m_services->packageInfo) {
        const VersionInfo version = m_services->packageInfo->getVersionInfo();
        lines << QStringLiteral("Kiosk version: ") + version.version
              << QStringLiteral("Kiosk build number: ") + version.buildNumber;
    }
    // qVersion() names the Qt library loaded at run time, which can differ from the one the kiosk
    // was built against.
    lines << QStringLiteral("Qt version: ") + QString::fromLatin1(qVersion())
          << QStringLiteral("Operating system: ") + QSysInfo::prettyProductName()
          << QStringLiteral("Client version: ") + (m_clientVersion.isEmpty() ? QStringLiteral("unknown") : m_clientVersion);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The link's state in a few lines: never the controller state's records,
// which carry the server settings.
QString CollectLogsButtonState::connectionReport() const
{
    QStringList lines;
    lines << QStringLiteral("Collected at: ") + QDateTime::currentDateTime().toString(Qt::ISODate);
    const ServerApi *api = m_services ? m_services->serverApi : nullptr;
    if (!api) {
        lines << QStringLiteral("Connection: no daemon link");
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    lines << QStringLiteral("Connection: ") + connectionStatusName(api->connectionStatus())
          << QStringLiteral("Daemon socket connected: ") + yesNo(api->socketConnected());
    const std::optional<ControllerState> &state = api->controllerState();
    if (!state) {
        lines << QStringLiteral("Last controller state: none received");
    } else {
        lines << QStringLiteral("Last controller state:")
              << QStringLiteral("  server connected: ") + yesNo(state->connected)
              << QStringLiteral("  enrolled: ") + yesNo(state->enrolled)
              << QStringLiteral("  locked: ") + yesNo(state->lockedStatus)
              << QStringLiteral("  tracking: ") + trackingStateName(state->trackingState)
              << QStringLiteral("  filesets: ") + QString::number(state->fileset.size());
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
