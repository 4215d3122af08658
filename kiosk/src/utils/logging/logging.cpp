/*
 * Sets up logging for the process around one shared logger and works out the folder of the log
 * file. setupLoggingToFile sets the level, then attaches a file output and, unless silent, a
 * console output. Each file output is also kept in a shared list, which quitLogging walks to close
 * and detach them; the console output stays attached.
 */
#include "utils/logging/logging.h"

#include "utils/logging/console_log_output.h"
#include "utils/logging/file_log_output.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <cstdio>
#include <filesystem>

#ifdef Q_OS_WIN
#include "shell_folders.h"
#endif

namespace {

std::vector<std::shared_ptr<FileLogOutput>> &fileOutputs()
{
    static std::vector<std::shared_ptr<FileLogOutput>> outputs;
    return outputs;
}

} // namespace

Logger &kioskLogger()
{
    static Logger kiosk(QStringLiteral("Kiosk"));
    return kiosk;
}

LoggingAdapter &logger()
{
    // kioskLogger() is built while the adapter's argument is evaluated, so at exit it is destroyed
    // after the adapter.
    static LoggingAdapter adapter(kioskLogger());
    return adapter;
}

PrefixLogger getPrefixLogger(const QString &prefix)
{
    return PrefixLogger(logger(), prefix);
}

void setLogLevel(int debugLevel)
{
    kioskLogger().setLevel(logLevelForDebugLevel(debugLevel));
}

QString getLogPath()
{
#ifdef Q_OS_WIN
    const CommonAppDataResult result = readCommonAppDataFolder();
    if (result.systemError != 0) {
        logger().e(QStringLiteral("error loading Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders from registry"),
                   LogError::withText(QStringLiteral("OSError"), QString::fromStdWString(result.errorText)));
        return QString();
    }
    if (!result.folder) {
        return QString();
    }
    return QString::fromStdWString(*result.folder) + QStringLiteral("/Zephrin");
#else
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable reads as empty too, so a home of /home/kiosk then gives
    // /home/kiosk/.local/state/Zephrin.
    if (stateHome.isEmpty()) {
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return stateHome + QStringLiteral("/Zephrin");
#endif
}

void setupLoggingToFile(int debugLevel, bool silent)
{
    setLogLevel(debugLevel);

    const QString folder = getLogPath();
    if (!folder.isEmpty()) {
        std::error_code error;
        // The error_code overload reports a failure instead of throwing, so start-up goes on; the
        // message goes to stderr because this function has not attached its outputs yet.
        std::filesystem::create_directories(folder.toStdString(), error);
        if (error) {
            std::fprintf(stderr, "Cannot create directory: %s: %s\n", qPrintable(folder), error.message().c_str());
        }
    }

    // The file output needs its folder; without it the kiosk runs on with the console only.
    if (folder.isEmpty() || QDir(folder).exists()) {
        auto file = std::make_shared<FileLogOutput>(folder + QStringLiteral("/kiosk.log"));
        kioskLogger().attach(file);
        fileOutputs().push_back(file);
    }

    if (!silent) {
        kioskLogger().attach(std::make_shared<ConsoleLogOutput>(stdout));
    }
}

QCoro::Task<> quitLogging()
{
    // The loop walks the shared list across suspensions, so setupLoggingToFile must not add to it
    // until this task has finished.
    for (const auto &file : fileOutputs()) {
        file->close();
        kioskLogger().detach(file);
        // Give the event loop a turn between outputs, as each close completes.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    fileOutputs().clear();
}
