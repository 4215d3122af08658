/*
 * Builds the path of the user's settings folder without creating it; on Windows an empty or unset
 * APPDATA falls back to Qt's generic configuration location.
 */
#include "services/platform/user_settings_folder.h"

#include <QDir>
#include <QStandardPaths>

QString userSettingsFolder()
{
#ifdef Q_OS_WIN
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
    return QDir(base).filePath(QStringLiteral("Zephrin"));
}
