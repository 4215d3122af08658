#pragma once

#include "diagnostics/log_collection/log_archive.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// What a helpdesk archive is made from.
struct LogSources {
    // The folder of kiosk.log and its rotated copies.
    QString logFolder;
    // The settings file; empty when the settings are not a file (registry).
    QString settingsFile;
    // The configuration values the kiosk runs with, in order.
    QList<std::pair<QString, QString>> configuration;
    // Plain-text reports, written as they are.
    QString versions;
    QString connection;
};

// Gathers the entries of a helpdesk archive: the newest kiosk logs (each cut
// to its last part), the kiosk's crash dumps, the configuration, the versions
// and the connection.
// The settings file is never copied as it is: it is rewritten key by key,
// comments dropped and the value of every secret-looking key replaced by
// the marker; the secret values it held are then removed from every entry
// (in a crash dump, in UTF-8 and UTF-16, overwritten in place so that the
// dump stays readable).
class LogCollector {
public:
    struct Limits {
        qint64 bytesPerLog = 8 * 1024 * 1024;
        int logFiles = 4; // kiosk.log and the newest rotated copies
        qint64 settingsBytes = 1024 * 1024;
        int dumpFiles = 5;                      // the newest crash dumps of the kiosk
        qint64 bytesPerDump = 32 * 1024 * 1024; // a bigger dump is left out
    };

    static const QString removedMarker;

    explicit LogCollector(LogSources sources);
    LogCollector(LogSources sources, Limits limits);

    QList<ArchiveEntry> entries() const;

    // Whether a settings key names a credential: a secret, password, token,
    // passphrase or other key whose name ends in "key".
    static bool isSecretKey(const QString &key);
    // The settings text rewritten as above; the values removed are appended
    // to `secretValues`.
    static QString redactSettings(const QString &text, QStringList *secretValues);

private:
    QList<ArchiveEntry> logEntries() const;
    QList<ArchiveEntry> dumpEntries() const;
    QByteArray configurationText(QStringList *secretValues) const;
    QByteArray settingsFileText(QStringList *secretValues) const;
    QByteArray tailOf(const QString &path) const;

    LogSources m_sources;
    Limits m_limits;
};
