/*
 * Runs the verify command as one coroutine: it waits for the connection within a time limit, sends
 * the command, logs the outcome unless silent, and disconnects within a second limit. Standard
 * exceptions become a text, and whether that text is empty decides the exit code.
 */
#include "verify_mode.h"

#include "diagnostics/logging/log_writer.h"
#include "utils/one_shot.h"
#include "zpcld/link/zpcld_server_api.h"

namespace {

QString errorText(const std::exception &error)
{
    if (const auto *kiosk = dynamic_cast<const KioskException *>(&error)) {
        return kiosk->toString();
    }
    return QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
}

// Waits for the connection loop to end, at most for the given time.
QCoro::Task<> disconnectWithin(ZpcldServerApi &api, std::chrono::milliseconds timeout)
{
    // The limit ends only the wait: the disconnecting task is not cancelled and carries on in the
    // coroutine behind toCompletion.
    const Completion ended = withTimeout(toCompletion(api.disconnectFromZpcld()), timeout,
                                         std::make_exception_ptr(PlainException(QStringLiteral("no answer"))));
    try {
        co_await ended;
    } catch (const std::exception &) {
        // The daemon sent nothing more: end anyway.
    }
}

} // namespace

QCoro::Task<int> runVerifyMode(ZpcldServerApi &api, LogWriter &log, bool silent, VerifyModeTimings timings)
{
    QString failure;
    try {
        const Completion connected =
            withTimeout(toCompletion(api.waitForZpcldConnection()), timings.connectTimeout,
                        std::make_exception_ptr(PlainException(QStringLiteral("failed to connect to zpcld"))));
        co_await connected;
        co_await api.verifyDevice();
    } catch (const std::exception &error) {
        // Only the text is kept, since C++ allows no co_await in a catch handler and the
        // disconnect has to come later.
        failure = errorText(error);
    }

    if (failure.isEmpty()) {
        if (!silent) {
            log.i(QStringLiteral("Verify command sent"));
        }
        co_await disconnectWithin(api, timings.disconnectTimeout);
        co_return 0;
    }
    if (!silent) {
        log.e(QStringLiteral("Could not send verify command: ") + failure);
    }
    co_await disconnectWithin(api, timings.disconnectTimeout);
    co_return 1;
}
