#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>

// The daemon link's waits and clock. Tests shorten the waits and set the
// clock; the program uses the defaults.
struct ZpcldServerApiSettings {
    QString host = QStringLiteral("localhost");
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
