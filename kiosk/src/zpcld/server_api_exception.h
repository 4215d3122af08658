#pragma once

#include "diagnostics/logging/kiosk_exception.h"

// The errors of the daemon operations. Text form: "ServerApiException: "
// followed by the message, or "ServerApiException" alone without one; the
// derived kinds use the same text form.
class ServerApiException : public KioskException {
public:
    explicit ServerApiException(QString message = {})
        : KioskException(std::move(message))
    {
    }
    QString typeName() const override { return QStringLiteral("ServerApiException"); }
    QString text() const
    {
        return message().isEmpty() ? typeName() : typeName() + QStringLiteral(": ") + message();
    }
    // The class name, for telling kinds apart in logs and tests.
    virtual QString kindName() const { return QStringLiteral("ServerApiException"); }
};

class ServerApiTimeoutException : public ServerApiException {
public:
    ServerApiTimeoutException()
        : ServerApiException(QStringLiteral("Timeout"))
    {
    }
    QString kindName() const override { return QStringLiteral("ServerApiTimeoutException"); }
};

class ServerApiNotFoundException : public ServerApiException {
public:
    QString kindName() const override { return QStringLiteral("ServerApiNotFoundException"); }
};

class ServerApiCancelledException : public ServerApiException {
public:
    QString kindName() const override { return QStringLiteral("ServerApiCancelledException"); }
};

// What the daemon sent cannot be read: a member of the wrong JSON kind, a
// missing required member, an integer beyond 64 bits, a text that is not
// what its field holds (a date, Base64 data, JSON).
class ServerApiInvalidDataException : public ServerApiException {
public:
    using ServerApiException::ServerApiException;
    QString kindName() const override { return QStringLiteral("ServerApiInvalidDataException"); }
};

class ServerApiDeviceLockedException : public ServerApiException {
public:
    QString kindName() const override { return QStringLiteral("ServerApiDeviceLockedException"); }
};

class ServerApiDeviceMissingException : public ServerApiDeviceLockedException {
public:
    QString kindName() const override { return QStringLiteral("ServerApiDeviceMissingException"); }
};

// Internal: an answer, or a wait, for a request id that has no entry.
class RequestNotFoundException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("RequestNotFoundException"); }
};
