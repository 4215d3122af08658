/*
 * Moves the catalogue between the cache file, memory and the live data. load fills m_catalogue,
 * daemonUnreachable offers it, and liveStateReceived drops it. Live states also decide about the
 * file: they start m_saveTimer, or stop it and remove the file.
 */
#include "api/desktop/offline_catalogue.h"

namespace {

// A missing enrolled counts as not enrolled, a missing lockedStatus as not locked.
bool mayShowCatalogue(const ControllerState &state)
{
    return state.enrolled.value_or(false) && !state.lockedStatus.value_or(false)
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
}

void OfflineCatalogue::load()
{
    if (m_cache) {
        m_catalogue = m_cache->load();
    }
}

void OfflineCatalogue::daemonUnreachable()
{
    if (m_catalogue) {
        m_offered.complete({});
    }
}

void OfflineCatalogue::liveStateReceived(const ControllerState &state)
{
    m_catalogue.reset();
    if (!m_cache) {
        return;
    }
    if (!mayShowCatalogue(state)) {
        // Stopped before the file is removed: a save still pending would write the catalogue back.
        m_saveTimer.stop();
        m_cache->remove();
        return;
    }
    // A burst of states is saved once, at the end of the delay.
    if (state.connected.value_or(false) && !m_saveTimer.isActive()) {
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
    if (m_cache) {
        // The snapshot is taken now, not when the state arrived.
        m_cache->save(m_snapshot());
    }
}
