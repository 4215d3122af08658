#pragma once

#include "diagnostics/logging/kiosk_exception.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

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
// addresses are opened, and the extra schemes a caller names: anything else
// (files, scripts, custom schemes) fails with InvalidUrlException before it
// reaches the system.
class OpenUrlService {
public:
    virtual ~OpenUrlService() = default;

    QCoro::Task<> openUrl(QString url, QStringList extraSchemes = {});
    // Shows a local folder the kiosk chose itself in the file manager. Never
    // for a path that arrived from outside: it skips the scheme check.
    QCoro::Task<> openFolder(QString localPath);

    // True for a valid http, https, mailto or tel URL, or a valid URL of one
    // of the extra schemes; never for "file", "javascript", "data" or "vbscript".
    static bool isOpenable(const QString &url, const QStringList &extraSchemes = {});
    // The schemes of a comma-separated setting ("tvsession, remote+app"),
    // in lower case, without the ones that are never opened.
    static QStringList schemesFromSetting(const QString &setting);

protected:
    // Called only with URLs that passed the check; fails with
    // CannotOpenUrlException when the system refuses.
    virtual QCoro::Task<> openCheckedUrl(QString url) = 0;
};
