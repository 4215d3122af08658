#pragma once

#include "utils/one_shot.h"
#include "zpcld/listener_owner/listener_owner_lookup.h"

#include <QDateTime>
#include <QHostInfo>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The daemon link's waits and clock. Tests shorten the waits and set the
// clock; the program uses the defaults.
struct ZpcldServerApiSettings {
    QString host = QStringLiteral("localhost");
    // The addresses of the host, tried in order; empty: the system's resolver.
    std::function<OneShot<QHostInfo>(const QString &host, QObject *context)> lookUpHost;
    // Who holds the daemon's port; empty: the system's table of listening
    // sockets.
    std::shared_ptr<const ListenerOwnerLookup> listenerOwners;
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(10);
    std::chrono::milliseconds reconnectDelay = std::chrono::seconds(3);
    // A longer frame closes the connection instead of being buffered.
    qint32 maxFrameLength = 64 * 1024 * 1024;
    // The folder of "settings.json"; empty: "custom" beside the executable.
    QString uiSettingsFolder;
    // Where the last catalogue is kept for runs that start while the daemon
    // is away; empty: nowhere.
    QString catalogueCacheFile;
    std::chrono::milliseconds catalogueSaveDelay = std::chrono::seconds(2);
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
};
