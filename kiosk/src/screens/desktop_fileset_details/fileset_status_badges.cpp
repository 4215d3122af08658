/*
 * Decides from a fileset's status, type and dependency conditions which badges and extra buttons
 * it gets. statusBadges() builds on the two problem checks, while the button rules read the
 * fileset on their own.
 */
#include "screens/desktop_fileset_details/fileset_status_badges.h"

bool hasDependencyCondition(const FilesetModelBase &fileset)
{
    return fileset.installability == FilesetInstallability::dependencyIsNotInstallable
        || fileset.uninstallability == FilesetInstallability::dependentIsInstalled;
}

bool hasStatusProblem(const FilesetModelBase &fileset)
{
    // A missing installationStatus counts as no error.
    const bool installError = fileset.installationStatus && fileset.installationStatus->isInstallError();
    return installError || fileset.status() == FilesetStatus::timeout || hasDependencyCondition(fileset);
}

QList<FilesetStatusBadge> statusBadges(const FilesetModelBase &fileset)
{
    using Kind = FilesetStatusBadge::Kind;
    const bool problem = hasStatusProblem(fileset);
    const bool installed = fileset.status() == FilesetStatus::installed;
    const bool update = fileset.type == FilesetType::update;
    QList<FilesetStatusBadge> badges;
    // A problem hides the installed badge, and a dependency condition hides the plain problem, so
    // at most one of these three appears.
    if (problem) {
        badges.append({hasDependencyCondition(fileset) ? Kind::dependency : Kind::problem});
    } else if (installed) {
        badges.append({Kind::installed});
    }
    // A timed-out update without a dependency condition gets problem and then updateAvailable;
    // once installed, it gets no update badge.
    if (update && !installed) {
        badges.append({Kind::updateAvailable});
    }
    return badges;
}

bool offersReinstall(const FilesetModelBase &fileset)
{
    if (fileset.isVpp) {
        return false;
    }
    const FilesetStatus status = fileset.status();
    const bool installError = fileset.installationStatus && fileset.installationStatus->isInstallError();
    return status == FilesetStatus::installed || installError || status == FilesetStatus::uninstallationError;
}

bool offersAppStore(const FilesetModelBase &fileset)
{
    return fileset.isVpp && fileset.itunesStoreUrl && !fileset.itunesStoreUrl->isEmpty();
}
