#pragma once

#include "api/desktop/catalogue_cache.h"
#include "api/desktop/one_shot.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// The catalogue kept between runs for the time the daemon is away. Live
// states that show the catalogue are saved, at most once per save delay;
// a state of a device that must not show it (not enrolled, locked, missing)
// removes the file. A run that starts while the daemon cannot be reached
// is offered the saved catalogue until its first live state.
class OfflineCatalogue : public QObject {
    Q_OBJECT

public:
    // An empty path keeps nothing.
    OfflineCatalogue(const QString &filePath, std::chrono::milliseconds saveDelay,
                     std::function<CachedCatalogue()> snapshot, QObject *parent = nullptr);

    // Reads the saved catalogue; call once, before the first connection.
    void load();
    // The saved catalogue until the first live state; none after it.
    const std::optional<CachedCatalogue> &catalogue() const { return m_catalogue; }
    // Completes once the daemon could not be reached while a saved
    // catalogue is there to show.
    Completion offered() const { return m_offered; }

    void daemonUnreachable();
    void liveStateReceived(const ControllerState &state);
    // Writes a save that is still waiting for its delay.
    void flush();

private:
    void save();

    std::optional<CatalogueCache> m_cache;
    std::function<CachedCatalogue()> m_snapshot;
    std::optional<CachedCatalogue> m_catalogue;
    Completion m_offered;
    QTimer m_saveTimer;
};
