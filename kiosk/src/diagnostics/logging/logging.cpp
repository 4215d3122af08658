#include "diagnostics/logging/logging.h"

#include "diagnostics/logging/console_log_output.h"
#include "diagnostics/logging/file_log_output.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <cstdio>
#include <filesystem>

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

void setupLoggingToFile(int debugLevel, bool silent, const QString &folder)
{
    setLogLevel(debugLevel);

    if (!folder.isEmpty()) {
        std::error_code error;
        // A path of UTF-16 units: user folders may hold names beyond the ANSI code page.
        std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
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
    for (const auto &file : fileOutputs()) {
        file->close();
        kioskLogger().detach(file);
        // Give the event loop a turn between outputs, as each close completes.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    fileOutputs().clear();
}
