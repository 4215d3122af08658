#pragma once

#include "models/fileset_status.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

// The kiosk's status of one fileset revision: what the daemon reports, held
// against what the user asked for, and whether the outcome is to be
// reported. Kept for the whole run and shared by reference with the views.
class FilesetInstallationStatusModel {
public:
    std::optional<QDateTime> pendingSince;
    std::optional<FilesetStatus> previousStatus;
    std::optional<QString> error;
    FilesetStatus status = FilesetStatus::uninitialized;
    bool reportStatus = false;

    void updateStatus(FilesetStatus newStatus, const std::optional<QString> &errorText);

    void requestInstallation(const QDateTime &nowUtc = QDateTime::currentDateTimeUtc());
    void requestReinstallation(const QDateTime &nowUtc = QDateTime::currentDateTimeUtc());
    void requestUninstallation(const QDateTime &nowUtc = QDateTime::currentDateTimeUtc());

    // A pending status returns to the status before the request. A model
    // whose first status was already pending has nothing to return to and
    // keeps its status.
    void resetPendingOperation();
    void clearReportStatus() { reportStatus = false; }

    bool isError() const;
    bool isInstallError() const;

private:
    void requestPending(FilesetStatus pending, FilesetStatus previous, const QDateTime &nowUtc);
};

using FilesetInstallationStatusPtr = std::shared_ptr<FilesetInstallationStatusModel>;
