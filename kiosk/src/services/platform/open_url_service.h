#pragma once

#include "utils/logging/kiosk_exception.h"

#include <QCoro/QCoroTask>

#include <QString>

class OpenUrlServiceException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("OpenUrlServiceException"); }
};

class InvalidUrlException : public OpenUrlServiceException {
public:
    using OpenUrlServiceException::OpenUrlServiceException;
    QString typeName() const override { return QStringLiteral("InvalidUrlException"); }
};

class CannotOpenUrlException : public OpenUrlServiceException {
public:
    using OpenUrlServiceException::OpenUrlServiceException;
    QString typeName() const override { return QStringLiteral("CannotOpenUrlException"); }
};

// Opens a URL with the system's default handler. Only web, mail and phone
// addresses are opened: anything else (files, custom schemes) fails with
// InvalidUrlException before it reaches the system.
class OpenUrlService {
public:
    virtual ~OpenUrlService() = default;

    QCoro::Task<> openUrl(QString url);

    // True for a valid http, https, mailto or tel URL.
    static bool isOpenable(const QString &url);

protected:
    // Called only with URLs that passed the check; fails with
    // CannotOpenUrlException when the system refuses.
    virtual QCoro::Task<> openCheckedUrl(QString url) = 0;
};
