/*
 * Decides what a fileset's main button says and whether it can be pressed, and which entries its
 * split menu adds. deriveActionStatus() maps the fileset's own status to the one the button acts
 * on, which the other two functions take as actionStatus. Nothing is stored here, so the results
 * follow from the arguments alone.
 */
#include "screens/desktop_home/catalogue/fileset_action_status.h"

#include <QCoreApplication>

FilesetStatus deriveActionStatus(const FilesetModelBase &fileset)
{
    const FilesetStatus status = fileset.status();
    // An installed fileset with an update counts as not installed, so that its button offers
    // Install; the other statuses pass through.
    if (status == FilesetStatus::installed && fileset.updateAvailable) {
        return FilesetStatus::notInstalled;
    }
    return status;
}

FilesetActionView filesetActionView(FilesetStatus actionStatus, const FilesetModelBase &fileset, bool connected)
{
    using Kind = FilesetActionView::Kind;
    FilesetActionView view;
    switch (actionStatus) {
    case FilesetStatus::installed:
    case FilesetStatus::uninstallationError:
        view.kind = Kind::uninstall;
        view.label = QT_TRANSLATE_NOOP("Kiosk", "Uninstall");
        // Without a connection the button is enabled whatever uninstallability says; the value
        // counts only when connected.
        view.enabled = !connected || fileset.uninstallability == FilesetInstallability::uninstallable;
        view.hasPress = true;
        view.secondStyle = true;
        return view;
    case FilesetStatus::installationRequestSent:
    case FilesetStatus::uninstallationRequestSent:
        view.kind = Kind::requesting;
        view.label = QT_TRANSLATE_NOOP("Kiosk", "Requesting...");
        view.offersFurtherActions = false;
        return view;
    case FilesetStatus::pendingInstallation:
        view.kind = Kind::requested;
        view.label = QT_TRANSLATE_NOOP("Kiosk", "Requested");
        view.secondStyle = true;
        return view;
    case FilesetStatus::pendingUninstallation:
        view.kind = Kind::uninstalling;
        view.label = QT_TRANSLATE_NOOP("Kiosk", "Uninstalling...");
        view.offersFurtherActions = false;
        return view;
    case FilesetStatus::uninitialized:
        // Not reported by the daemon yet: a disabled "Install".
        view.kind = Kind::install;
        view.label = QT_TRANSLATE_NOOP("Kiosk", "Install");
        view.offersFurtherActions = false;
        return view;
    // Takes each status without a case above, notInstalled among them, so an installed fileset
    // with an update ends here too.
    default:
        view.kind = Kind::install;
        view.label = QT_TRANSLATE_NOOP("Kiosk", "Install");
        view.enabled = !connected || fileset.installability == FilesetInstallability::installable;
        view.hasPress = true;
        view.secondStyle = connected && fileset.installability == FilesetInstallability::deviceRequiresMDMEnrolment;
        return view;
    }
}

QList<SplitActionEntry> getSplitActions(const FilesetModelBase &fileset, FilesetStatus actionStatus,
                                        bool splitButton)
{
    QList<SplitActionEntry> entries;
    if (!splitButton) {
        return entries;
    }
    // The true for connected has no effect here, since offersFurtherActions does not depend on it.
    if (!filesetActionView(actionStatus, fileset, true).offersFurtherActions) {
        return entries;
    }
    // A fileset with isVpp set never gets Reinstall: its only entry is the store, and without an
    // address the menu is empty.
    if (fileset.isVpp) {
        if (fileset.itunesStoreUrl && !fileset.itunesStoreUrl->isEmpty()) {
            entries.append({SplitActionEntry::Kind::goToAppStore, QT_TRANSLATE_NOOP("Kiosk", "Go to App Store"),
                            QStringLiteral("launch")});
        }
        return entries;
    }
    const bool installError = fileset.installationStatus && fileset.installationStatus->isInstallError();
    // An installed fileset with an update shows "Install" but can still be reinstalled.
    const bool installedWithUpdate = fileset.status() == FilesetStatus::installed && fileset.updateAvailable;
    // actionStatus alone would miss a failed installation and the updatable fileset, whose status
    // deriveActionStatus() turned into notInstalled, so both are asked of the fileset itself.
    if (actionStatus == FilesetStatus::installed || actionStatus == FilesetStatus::uninstallationError
        || installError || installedWithUpdate) {
        entries.append({SplitActionEntry::Kind::reinstall, QT_TRANSLATE_NOOP("Kiosk", "Reinstall"),
                        QStringLiteral("reset")});
    }
    return entries;
}
