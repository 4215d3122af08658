/*
 * Keeps start-up failures from getting lost: a failed configuration read is returned beside the
 * defaults, while a failed start-up task is logged and ends in the exit callback.
 */
#include "start_up_guard.h"

#include "diagnostics/logging/log_writer.h"

#include <exception>

QCoro::Task<StartUpConfiguration> readStartUpConfiguration(AppConfigurationService<ZpcldAppConfiguration> *source)
{
    StartUpConfiguration result;
    try {
        // If the read throws, nothing is assigned and the configuration keeps its default values.
        result.configuration = co_await source->getConfiguration();
    } catch (const std::exception &error) {
        result.failure = LogError::fromException(error);
    }
    co_return result;
}

QCoro::Task<> guardStartUp(QCoro::Task<> startUp, LogWriter *log, std::function<void(int code)> exit)
{
    std::optional<LogError> failure;
    try {
        co_await std::move(startUp);
    } catch (const std::exception &error) {
        failure = LogError::fromException(error);
    } catch (...) {
        failure = LogError::withText(QStringLiteral("unknown"), QStringLiteral("not an exception"));
    }
    // The log entry comes first, as the process may be gone once exit is called.
    if (failure) {
        log->e(QStringLiteral("Start-up failed"), *failure);
        exit(1);
    }
}
