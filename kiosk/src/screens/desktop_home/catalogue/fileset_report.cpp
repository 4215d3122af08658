/*
 * Decides, without side effects, how a finished operation is reported. The status before the
 * operation tells installing from uninstalling, and the resulting status picks a success, a
 * failure with detail or a dialog. The texts and the clearing of the flag are left to the caller.
 */
#include "screens/desktop_home/catalogue/fileset_report.h"

FilesetReport decideFilesetReport(const FilesetModelBase &fileset)
{
    using Kind = FilesetReport::Kind;
    FilesetReport report;
    const FilesetInstallationStatusModel *status = fileset.installationStatus.get();
    if (!status || !status->reportStatus) {
        return report;
    }
    // The direction is read from the past: a timeout with previousStatus installed becomes
    // uninstallationFailed, with any other previousStatus installationFailed.
    const bool formerlyInstalled = status->previousStatus == FilesetStatus::installed;
    if (!status->isError()) {
        // Uninstalling is tested first, so a removed update reports uninstalled and not
        // updateScheduled.
        report.kind = formerlyInstalled ? Kind::uninstalled
            : fileset.type == FilesetType::update ? Kind::updateScheduled
                                                  : Kind::installed;
        return report;
    }
    switch (status->status) {
    case FilesetStatus::installationError:
    case FilesetStatus::uninstallationError:
    case FilesetStatus::timeout:
        report.kind = formerlyInstalled ? Kind::uninstallationFailed : Kind::installationFailed;
        report.detailIsTimeout = status->status == FilesetStatus::timeout;
        report.detail = report.detailIsTimeout ? QStringLiteral("Installation timeout expired") : status->error.value_or(QString());
        return report;
    case FilesetStatus::appStoreNoVppUser:
    case FilesetStatus::appStoreVppUserNotAssociated:
    case FilesetStatus::appStoreVppUserIsRetired:
        report.kind = Kind::vppLicenseDialog;
        return report;
    default:
        // Every error status not listed above lands here, so a newly added one opens the general
        // dialog.
        report.kind = Kind::installationFailedDialog;
        report.offersRetryAction = !formerlyInstalled;
        return report;
    }
}
