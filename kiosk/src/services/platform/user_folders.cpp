/*
 * Builds the paths of the user's cache, settings and log folders and creates none of them. The
 * first two share zephrinFolder; the log path lies inside the cache folder on Windows and follows
 * XDG_STATE_HOME elsewhere.
 */
#include "services/platform/user_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// "Zephrin" in the folder the Windows variable names (Qt's location when it
// is unset), elsewhere in Qt's location.
QString zephrinFolder([[maybe_unused]] const char *windowsVariable, QStandardPaths::StandardLocation location)
{
#ifdef Q_OS_WIN
    QString base = qEnvironmentVariable(windowsVariable);
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(location);
    }
#else
    const QString base = QStandardPaths::writableLocation(location);
#endif
    return QDir(base).filePath(QStringLiteral("Zephrin"));
}

} // namespace

QString userCacheFolder()
{
#ifdef Q_OS_WIN
    return zephrinFolder("LOCALAPPDATA", QStandardPaths::GenericDataLocation);
#else
    // The variable's name is ignored here; the location alone decides.
    return zephrinFolder("LOCALAPPDATA", QStandardPaths::GenericCacheLocation);
#endif
}

QString userSettingsFolder()
{
    return zephrinFolder("APPDATA", QStandardPaths::GenericConfigLocation);
}

QString userLogFolder()
{
#ifdef Q_OS_WIN
    return QDir(userCacheFolder()).filePath(QStringLiteral("logs"));
#else
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // Set but empty counts as unset: the home /home/user then gives
    // /home/user/.local/state/Zephrin.
    if (stateHome.isEmpty()) {
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return stateHome + QStringLiteral("/Zephrin");
#endif
}
