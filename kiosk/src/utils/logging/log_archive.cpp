/*
 * Writes the given entries into a new zip file in a folder, named after the time, and reports
 * either its path or an error text. An existing file is never overwritten, and an archive that
 * fails half-way is removed again.
 */
#include "utils/logging/log_archive.h"

#include "utils/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Same-second archives beyond this many are refused, not numbered forever.
constexpr int maxAttempts = 100;

} // namespace

QString LogArchive::fileName(const QDateTime &now, int attempt)
{
    // The first attempt has no number; the second ends in "-2.zip".
    QString name = QStringLiteral("kiosk-logs-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt > 1) {
        name += QLatin1Char('-') + QString::number(attempt);
    }
    return name + QStringLiteral(".zip");
}

QString LogArchive::defaultFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) {
        return desktop;
    }
    // Not checked here; write() refuses a folder that is empty or missing.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

LogArchive::Outcome LogArchive::write(const QString &folder, const QDateTime &now, const QList<ArchiveEntry> &entries)
{
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.exists()) {
        return {{}, QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(folder))};
    }
    if (!folderInfo.isDir()) {
        return {{}, QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder))};
    }
    const QDir dir(folder);
    QFile file;
    for (int attempt = 1; attempt <= maxAttempts && !file.isOpen(); ++attempt) {
        // A failed open with the file present means the name is taken, so the next number is
        // tried; with no file there, the cause lies elsewhere, such as missing rights, and another
        // number would not help.
        file.setFileName(dir.filePath(fileName(now, attempt)));
        // NewOnly: the check for an existing file and the creation are one step.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists()) {
            return {{}, file.errorString()};
        }
    }
    if (!file.isOpen()) {
        return {{}, QStringLiteral("Too many archives of the same second in %1").arg(QDir::toNativeSeparators(folder))};
    }
    ZipWriter zip(&file);
    bool written = true;
    for (const ArchiveEntry &entry : entries) {
        // After the first failure the && skips the remaining entries and finish().
        written = written && zip.addFile(entry.name, entry.data, now);
    }
    written = written && zip.finish() && file.flush();
    // Read before close() and remove(), which can replace it.
    const QString error = file.errorString();
    file.close();
    if (!written) {
        file.remove();
        return {{}, error};
    }
    return {QFileInfo(file).absoluteFilePath(), {}};
}
