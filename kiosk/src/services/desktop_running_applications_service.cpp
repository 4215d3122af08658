/*
 * Turns the host channel's raw program entries into filtered, sorted RunningApplication values and
 * signals them while someone listens. The timer drives refresh, which awaits list; list awaits
 * parse for each entry, and parse awaits icon when the entry names one. The object can be
 * destroyed during a wait, so coroutines that use members afterwards hold a QPointer and check it
 * first. quitAll goes through the same listing, so programs on the ignore list are not asked to
 * quit.
 */
#include "services/desktop_running_applications_service.h"

#include "diagnostics/logging/logging.h"
#include "services/ignored_applications_file.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

// Checks the stored type, because a QVariant holding the text "12" would also count as convertible
// to a number.
bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString textForm(const QVariantMap &entry)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(entry)).toJson(QJsonDocument::Compact));
}

} // namespace

DesktopRunningApplicationsService::DesktopRunningApplicationsService(RunningApplicationsChannel &channel,
                                                                     QString ignoredApplicationsFilePath,
                                                                     std::chrono::milliseconds pollPeriod,
                                                                     QObject *parent)
    : RunningApplicationsService(parent)
    , m_channel(channel)
    , m_ignoredApplicationsFilePath(std::move(ignoredApplicationsFilePath))
    , m_log(getPrefixLogger(QStringLiteral("[runningApps] ")))
{
    m_pollTimer.setInterval(pollPeriod);
    // The task is dropped here and runs on by itself, so refresh has to catch its exceptions:
    // nobody awaits it to receive them.
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { refresh(); });
}

void DesktopRunningApplicationsService::addListener()
{
    // Only the step from 0 to 1 starts the timer; a further listener just raises the count and
    // gets its list with the next signal.
    if (++m_listeners == 1) {
        startPolling();
    }
}

void DesktopRunningApplicationsService::removeListener()
{
    // The first test keeps the count from going below zero on a surplus call. With two listeners
    // the first removal leaves 1 and polling goes on; the second reaches 0 and stops it.
    if (m_listeners > 0 && --m_listeners == 0) {
        stopPolling();
    }
}

void DesktopRunningApplicationsService::startPolling()
{
    m_pollTimer.start();
    // The timer first fires after a whole period, so without this call a new listener would wait
    // 3000 ms for its first list at the default period.
    refresh();
}

void DesktopRunningApplicationsService::stopPolling()
{
    m_pollTimer.stop();
}

QCoro::Task<> DesktopRunningApplicationsService::refresh()
{
    if (m_listeners == 0) {
        co_return;
    }
    QPointer<DesktopRunningApplicationsService> self(this);
    try {
        const QList<RunningApplication> applications = co_await list();
        // The last listener may have left while the listing was under way; its result is then
        // discarded.
        if (self && m_listeners > 0) {
            emit applicationsChanged(applications);
        }
    } catch (const std::exception &error) {
        if (!self) {
            co_return;
        }
        m_log.w(QStringLiteral("Failed to list running applications"), error);
        if (m_listeners > 0) {
            emit applicationsFailed(LogError::fromException(error).text);
        }
    }
}

QCoro::Task<QList<RunningApplication>> DesktopRunningApplicationsService::list()
{
    QPointer<DesktopRunningApplicationsService> self(this);
    const QVariantList entries = co_await m_channel.listRunningApplications();
    if (!self) {
        // The empty list only ends the coroutine; refresh and quitAll check their own pointer
        // before they use the result.
        co_return {};
    }
    // The file is read again for each listing, so an edit takes effect at the next poll. Both
    // sides go through ignoredKey: a listed "foo.exe" hides an entry whose icon id is
    // "C:\Tools\Foo.exe".
    QSet<QString> ignoredKeys;
    for (const QString &name : IgnoredApplicationsFile::read(m_ignoredApplicationsFilePath)) {
        ignoredKeys.insert(IgnoredApplicationsFile::ignoredKey(name));
    }
    QList<RunningApplication> applications;
    for (const QVariant &entry : entries) {
        std::optional<RunningApplication> application = co_await parse(entry);
        if (!self) {
            co_return {};
        }
        if (!application) {
            continue;
        }
        // The match uses the icon id, not the display name, so an entry without an icon id cannot
        // be ignored and stays in the list.
        if (application->iconId && ignoredKeys.contains(IgnoredApplicationsFile::ignoredKey(*application->iconId))) {
            continue;
        }
        applications.append(std::move(*application));
    }
    // Names that differ only in case compare equal, and the stable sort leaves them in the
    // channel's order.
    std::stable_sort(applications.begin(), applications.end(),
                     [](const RunningApplication &a, const RunningApplication &b) {
                         return a.name.toLower() < b.name.toLower();
                     });
    co_return applications;
}

QCoro::Task<std::optional<RunningApplication>> DesktopRunningApplicationsService::parse(QVariant entry)
{
    if (entry.typeId() != QMetaType::QVariantMap) {
        co_return std::nullopt;
    }
    const QVariantMap map = entry.toMap();
    const QVariant pid = map.value(QStringLiteral("pid"));
    const QVariant name = map.value(QStringLiteral("name"));
    // A usable entry needs an integer pid and a non-empty name. One bad entry is logged and
    // skipped, and the rest of the listing survives.
    if (!isInteger(pid) || name.typeId() != QMetaType::QString || name.toString().isEmpty()) {
        m_log.w(QStringLiteral("Ignoring malformed running application entry: ") + textForm(map));
        co_return std::nullopt;
    }
    RunningApplication application;
    application.pid = pid.toLongLong();
    application.name = name.toString();
    const QVariant iconId = map.value(QStringLiteral("iconId"));
    // The icon is optional: without an icon id, or when fetching fails, the application is still
    // listed.
    if (iconId.typeId() == QMetaType::QString) {
        application.iconId = iconId.toString();
        application.icon = co_await icon(*application.iconId);
    }
    co_return application;
}

QCoro::Task<std::optional<QByteArray>> DesktopRunningApplicationsService::icon(QString iconId)
{
    const auto cached = m_iconCache.constFind(iconId);
    // A hit may hold no bytes: failed and empty answers are cached too, so an icon that could not
    // be had is not requested again at every poll.
    if (cached != m_iconCache.constEnd()) {
        co_return *cached;
    }
    QPointer<DesktopRunningApplicationsService> self(this);
    std::optional<QByteArray> bytes;
    try {
        QByteArray answer = co_await m_channel.getApplicationIcon(iconId);
        if (!answer.isEmpty()) {
            bytes = std::move(answer);
        }
    } catch (const std::exception &error) {
        if (self) {
            m_log.w(QStringLiteral("Failed to get the icon of ") + iconId, error);
        }
    }
    if (self) {
        m_iconCache.insert(iconId, bytes);
    }
    co_return bytes;
}

QCoro::Task<> DesktopRunningApplicationsService::quit(RunningApplication application)
{
    QPointer<DesktopRunningApplicationsService> self(this);
    try {
        // A failure is logged and goes no further, which lets quitAll carry on with the next
        // program.
        co_await m_channel.quitApplication(static_cast<int>(application.pid));
    } catch (const std::exception &error) {
        if (self) {
            m_log.w(QStringLiteral("Failed to quit ") + application.name, error);
        }
    }
}

QCoro::Task<> DesktopRunningApplicationsService::quitAll()
{
    QPointer<DesktopRunningApplicationsService> self(this);
    try {
        // Takes a fresh listing instead of the last one signalled, so it also works when nobody
        // listens.
        const QList<RunningApplication> applications = co_await list();
        for (const RunningApplication &application : applications) {
            if (!self) {
                co_return;
            }
            // Each request is awaited before the next is sent, so programs are asked one at a time
            // in name order.
            co_await quit(application);
        }
    } catch (const std::exception &error) {
        if (self) {
            m_log.w(QStringLiteral("Failed to quit all applications"), error);
        }
    }
}
