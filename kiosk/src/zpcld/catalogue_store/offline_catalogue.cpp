/*
 * Saves the live catalogue to a file and offers the saved one while the daemon cannot be reached.
 * File tasks work on copies on a single worker thread and post their results back as queued calls,
 * so the worker does not touch the members. The end of loading and the news of an unreachable
 * daemon may come in either order; the later one completes the offer. The first live state drops
 * the loaded catalogue and makes a later load result be ignored.
 */
#include "zpcld/catalogue_store/offline_catalogue.h"

#include "diagnostics/logging/logging.h"

namespace {

bool mayShowCatalogue(const ControllerState &state)
{
    // An absent locked flag counts as not locked.
    return countsAsEnrolled(&state) && !state.lockedStatus.value_or(false)
        && state.trackingState != TrackingState::missing;
}

} // namespace

OfflineCatalogue::OfflineCatalogue(const QString &filePath, std::chrono::milliseconds saveDelay,
                                   std::function<CachedCatalogue()> snapshot, QObject *parent)
    : QObject(parent)
    , m_snapshot(std::move(snapshot))
{
    if (!filePath.isEmpty()) {
        m_cache.emplace(filePath);
    }
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, &OfflineCatalogue::save);
    // One thread: saves and removals reach the file in the order given.
    m_fileWork.setMaxThreadCount(1);
}

OfflineCatalogue::~OfflineCatalogue()
{
    // The tasks hold `this`, so it has to stay valid until the last one has finished. A save still
    // waiting for its delay is not started here; that takes a call of flush before.
    m_fileWork.waitForDone();
}

void OfflineCatalogue::load()
{
    if (!m_cache) {
        return;
    }
    m_fileWork.start([this, cache = *m_cache] {
        QString problem;
        std::optional<CachedCatalogue> catalogue = cache.load(problem);
        QMetaObject::invokeMethod(
            this, [this, catalogue = std::move(catalogue), problem]() mutable { loaded(std::move(catalogue), problem); },
            Qt::QueuedConnection);
    });
}

void OfflineCatalogue::loaded(std::optional<CachedCatalogue> catalogue, const QString &problem)
{
    if (!problem.isEmpty()) {
        logProblem(QStringLiteral("Ignoring the saved catalogue "), problem);
    }
    // A live state came in while the file was being read, and the saved catalogue must not replace
    // it.
    if (m_liveStateSeen) {
        return;
    }
    m_catalogue = std::move(catalogue);
    // The earlier call found no catalogue to offer, so it is repeated now that one may be there.
    if (m_daemonUnreachable) {
        daemonUnreachable();
    }
}

void OfflineCatalogue::daemonUnreachable()
{
    m_daemonUnreachable = true;
    if (m_catalogue) {
        m_offered.complete({});
    }
}

void OfflineCatalogue::liveStateReceived(const ControllerState &state)
{
    m_liveStateSeen = true;
    m_catalogue.reset();
    if (!m_cache) {
        return;
    }
    if (!mayShowCatalogue(state)) {
        // Stopped first, so no delayed save writes the file again after the removal; a save
        // already queued runs before it.
        m_saveTimer.stop();
        m_fileWork.start([cache = *m_cache] { cache.remove(); });
        return;
    }
    // A burst of states is saved once, at the end of the delay.
    if (state.connected.value_or(false) && !m_saveTimer.isActive()) {
        // A running timer is not restarted, so steady states cannot put the save off: with a delay
        // of 1000 ms, states at 0, 300 and 900 ms give one save at about 1000 ms, with the
        // snapshot taken then.
        m_saveTimer.start();
    }
}

void OfflineCatalogue::flush()
{
    if (m_saveTimer.isActive()) {
        m_saveTimer.stop();
        save();
    }
}

void OfflineCatalogue::save()
{
    if (!m_cache) {
        return;
    }
    // The records share their texts with the link's: the copy is cheap and
    // the worker only reads it.
    m_fileWork.start([this, cache = *m_cache, snapshot = m_snapshot()] {
        const QString problem = cache.save(snapshot);
        if (!problem.isEmpty()) {
            QMetaObject::invokeMethod(
                this, [this, problem] { logProblem(QStringLiteral("Cannot write the saved catalogue "), problem); },
                Qt::QueuedConnection);
        }
    });
}

void OfflineCatalogue::logProblem(const QString &what, const QString &problem)
{
    // Needs m_cache to be set, which holds for the callers: they report on file tasks, and those
    // start only with a cache.
    logger().w(what + m_cache->filePath() + QStringLiteral(": ") + problem);
}
