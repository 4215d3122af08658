/*
 * Builds the zip in a temporary file inside the target folder and renames it once it is whole. Up
 * to setAutoRemove(false) the temporary file removes itself on an early return; after that each
 * path has to rename or remove it. Failures of the file operations come back as text in
 * Outcome::error.
 */
#include "diagnostics/log_collection/log_archive.h"

#include "diagnostics/log_collection/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Same-second archives beyond this many are refused, not numbered forever.
constexpr int maxAttempts = 100;

} // namespace

QString LogArchive::fileName(const QDateTime &now, int attempt)
{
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
    // Not checked for existence here; write refuses a folder that is not there.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

LogArchive::Outcome LogArchive::write(const QString &folder, const QDateTime &now, const QList<ArchiveEntry> &entries)
{
    const QFileInfo folderInfo(folder);
    // An empty path must not get as far as QDir, which takes it for the current folder.
    if (folder.isEmpty() || !folderInfo.exists()) {
        return {{}, QStringLiteral("The folder %1 does not exist").arg(QDir::toNativeSeparators(folder))};
    }
    if (!folderInfo.isDir()) {
        return {{}, QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder))};
    }
    const QDir dir(folder);
    // Written under a temporary name, readable by its owner only, and named
    // when whole: an archive that is there is complete.
    QTemporaryFile file(dir.filePath(QStringLiteral(".kiosk-logs-XXXXXX.part")));
    if (!file.open()) {
        return {{}, file.errorString()};
    }
    ZipWriter zip(&file);
    bool written = true;
    for (const ArchiveEntry &entry : entries) {
        // After the first failure the remaining entries are not added, and neither finish nor
        // flush runs.
        written = written && zip.addFile(entry.name, entry.data, now);
    }
    written = written && zip.finish() && file.flush();
    if (!written) {
        return {{}, file.errorString()};
    }
    // From here the archive is ours to name or remove.
    file.setAutoRemove(false);
    file.close();
    QFile archive(file.fileName());
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const QString path = dir.filePath(fileName(now, attempt));
        // Renaming never replaces an existing file.
        if (archive.rename(path)) {
            return {QFileInfo(path).absoluteFilePath(), {}};
        }
        // A file under that name means the name is taken, so the next number is tried. Without one
        // the rename failed for another reason, which a new number would not cure.
        if (!QFileInfo::exists(path)) {
            const QString error = archive.errorString();
            archive.remove();
            return {{}, error};
        }
    }
    // Reached when the plain name and "-2" to "-100" are all taken.
    archive.remove();
    return {{}, QStringLiteral("Too many archives of the same second in %1").arg(QDir::toNativeSeparators(folder))};
}
