#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One file of a helpdesk archive.
struct ArchiveEntry {
    QString name;
    QByteArray data;
};

// Writes the helpdesk archive "kiosk-logs-YYYYMMDD-HHMMSS.zip" into a folder.
// An existing file is never replaced: a later archive of the same second
// gets "-2", "-3" and so on.
class LogArchive {
public:
    struct Outcome {
        QString path;  // the archive written; empty on failure
        QString error; // why nothing was written; empty on success

        bool ok() const { return error.isEmpty(); }
    };

    static Outcome write(const QString &folder, const QDateTime &now, const QList<ArchiveEntry> &entries);

    // The user's Desktop when it exists, else Documents.
    static QString defaultFolder();

    // The name of the n-th attempt (from 1) for an archive made at `now`.
    static QString fileName(const QDateTime &now, int attempt);
};
