#pragma once

#include "utils/one_shot.h"
#include "zpcld/catalogue_store/catalogue_cache.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// The catalogue kept between runs for the time the daemon is away. Live
// states that show the catalogue are saved, at most once per save delay;
// a state of a device that must not show it (not enrolled, locked, missing)
// removes the file. A run that starts while the daemon cannot be reached
// is offered the saved catalogue until its first live state.
//
// Reading, encoding and writing thousands of records takes a good part of
// a second: the file is handled on a worker thread of its own, one task
// after the other, and what went wrong is logged back on this thread.
class OfflineCatalogue : public QObject {
    Q_OBJECT

public:
    // An empty path keeps nothing.
    OfflineCatalogue(const QString &filePath, std::chrono::milliseconds saveDelay,
                     std::function<CachedCatalogue()> snapshot, QObject *parent = nullptr);
    // Waits for the file work under way.
    ~OfflineCatalogue() override;

    // Starts reading the saved catalogue; call once, before the first connection.
    void load();
    // The saved catalogue until the first live state; none after it.
    const std::optional<CachedCatalogue> &catalogue() const { return m_catalogue; }
    // Completes once the daemon could not be reached while a saved
    // catalogue is there to show.
    Completion offered() const { return m_offered; }

    void daemonUnreachable();
    void liveStateReceived(const ControllerState &state);
    // Starts a save that is still waiting for its delay.
    void flush();

private:
    void loaded(std::optional<CachedCatalogue> catalogue, const QString &problem);
    void save();
    void logProblem(const QString &what, const QString &problem);

    std::optional<CatalogueCache> m_cache;
    std::function<CachedCatalogue()> m_snapshot;
    std::optional<CachedCatalogue> m_catalogue;
    bool m_daemonUnreachable = false;
    bool m_liveStateSeen = false;
    Completion m_offered;
    QTimer m_saveTimer;
    QThreadPool m_fileWork;
};
