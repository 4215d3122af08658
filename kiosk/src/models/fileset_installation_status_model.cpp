/*
 * Settles what is reported about a fileset against what was asked for. A request stores a pending
 * status, its time and the status it started from; updateStatus then holds the pending status
 * until a report ends the operation, which clears pendingSince and decides reportStatus. A set
 * pendingSince means that an operation is running. previousStatus tells the two directions apart,
 * installed standing for an uninstallation, and it stays set after the operation has ended.
 */
#include "models/fileset_installation_status_model.h"

#include <algorithm>

namespace {

bool isPending(FilesetStatus status)
{
    return status == FilesetStatus::pendingInstallation || status == FilesetStatus::pendingUninstallation;
}

} // namespace

void FilesetInstallationStatusModel::updateStatus(FilesetStatus newStatus, const std::optional<QString> &errorText)
{
    using S = FilesetStatus;
    // The first report is taken as it is, even a pending one, and leaves pendingSince and
    // previousStatus unset.
    if (status == S::uninitialized) {
        status = newStatus;
        error = errorText;
        return;
    }
    // Hold a pending operation while the daemon still reports the old status.
    if ((previousStatus != S::installed && newStatus == S::notInstalled && pendingSince)
        || newStatus == S::pendingInstallation) {
        // After requestInstallation, a notInstalled report becomes pendingInstallation here,
        // equals the current status and changes nothing below.
        newStatus = S::pendingInstallation;
    } else if ((previousStatus == S::installed && newStatus == S::installed && pendingSince)
               || newStatus == S::pendingUninstallation) {
        newStatus = S::pendingUninstallation;
    }

    // A pending report counts only while a request is recorded, and a timeout stays until a new
    // request is made. A repeated status returns here too, so its error text is not stored.
    if (newStatus == status || (isPending(newStatus) && !pendingSince) || (status == S::timeout && !pendingSince)) {
        return;
    }
    const bool wasPendingInstall = status == S::pendingInstallation;
    const bool wasPendingUninstall = status == S::pendingUninstallation;

    switch (newStatus) {
    // In-between statuses leave the error, pendingSince and reportStatus as they are, since the
    // operation has not ended.
    case S::uninitialized:
    case S::installationRequestSent:
    case S::uninstallationRequestSent:
    case S::pendingInstallation:
    case S::pendingUninstallation:
        break;
    case S::installed:
        error.reset();
        reportStatus = wasPendingInstall;
        pendingSince.reset();
        break;
    case S::notInstalled:
        error.reset();
        reportStatus = wasPendingUninstall;
        pendingSince.reset();
        break;
    // The twelve statuses of allErrorStatuses land here. A failure ends either kind of operation,
    // so both pending flags count.
    default:
        error = errorText;
        reportStatus = wasPendingInstall || wasPendingUninstall;
        pendingSince.reset();
        break;
    }
    status = newStatus;
}

void FilesetInstallationStatusModel::requestPending(FilesetStatus pending, FilesetStatus previous,
                                                    const QDateTime &nowUtc)
{
    // Sets the fields directly, past the checks of updateStatus, which is how a new request gets
    // out of a timeout.
    pendingSince = nowUtc;
    previousStatus = previous;
    status = pending;
    error.reset();
}

void FilesetInstallationStatusModel::requestInstallation(const QDateTime &nowUtc)
{
    requestPending(FilesetStatus::pendingInstallation, FilesetStatus::notInstalled, nowUtc);
}

void FilesetInstallationStatusModel::requestReinstallation(const QDateTime &nowUtc)
{
    // The previous status is given as notInstalled even for an installed fileset: with installed,
    // updateStatus would take the next installed report for a waiting uninstallation.
    requestPending(FilesetStatus::pendingInstallation, FilesetStatus::notInstalled, nowUtc);
}

void FilesetInstallationStatusModel::requestUninstallation(const QDateTime &nowUtc)
{
    requestPending(FilesetStatus::pendingUninstallation, FilesetStatus::installed, nowUtc);
}

void FilesetInstallationStatusModel::resetPendingOperation()
{
    if (!isPending(status) || !previousStatus) {
        return;
    }
    // With pendingSince cleared as well, the next report is no longer turned back into a pending
    // status.
    status = *previousStatus;
    pendingSince.reset();
}

bool FilesetInstallationStatusModel::isError() const
{
    return std::find(allErrorStatuses.begin(), allErrorStatuses.end(), status) != allErrorStatuses.end();
}

bool FilesetInstallationStatusModel::isInstallError() const
{
    const bool inList =
        std::find(installErrorStatuses.begin(), installErrorStatuses.end(), status) != installErrorStatuses.end();
    // A timeout can end either operation, so previousStatus decides: after requestUninstallation
    // it is no install error, otherwise it is, also when no request was ever made.
    return inList || (status == FilesetStatus::timeout && previousStatus != FilesetStatus::installed);
}
