/*
 * Builds the path of the user's cache folder without creating it; on Windows an empty or unset
 * LOCALAPPDATA falls back to Qt's generic data location.
 */
#include "services/platform/user_cache_folder.h"

#include <QDir>
#include <QStandardPaths>

QString userCacheFolder()
{
#ifdef Q_OS_WIN
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
#endif
    return QDir(base).filePath(QStringLiteral("Zephrin"));
}
