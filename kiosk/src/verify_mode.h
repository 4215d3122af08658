#pragma once

#include "diagnostics/logging/kiosk_exception.h"

#include <QCoro/QCoroTask>

#include <chrono>

class LogWriter;
class ZpcldServerApi;

// A plain error: its text form is "Exception: " followed by the message.
class PlainException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("Exception"); }
};

struct VerifyModeTimings {
    // The wait for the daemon's first controller state.
    std::chrono::milliseconds connectTimeout = std::chrono::seconds(4);
    // The wait for the connection loop to end after the verify request: the
    // loop ends after the daemon's next message, which a daemon might never
    // send; the process ends anyway.
    std::chrono::milliseconds disconnectTimeout = std::chrono::seconds(10);
};

// Sends the verify command to the daemon and answers the exit code: 0 when
// the command was handed to the daemon link, 1 when no controller state came
// in time or the call failed. Unless silent, logs "Verify command sent" or
// "Could not send verify command: " with the error through the given logger.
QCoro::Task<int> runVerifyMode(ZpcldServerApi &api, LogWriter &log, bool silent, VerifyModeTimings timings = {});
