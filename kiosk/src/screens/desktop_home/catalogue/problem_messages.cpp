/*
 * Maps a fileset's problem to English source texts, in a one-line form for cards and badges and in
 * a longer form for dialogs. Both forms look at dependency problems first and at the status only
 * afterwards, so a dependency text hides the status text. The strings are only marked for
 * translation here, and the caller translates them when showing them. A status without an entry in
 * the switch is treated as a programming error and throws.
 */
#include "screens/desktop_home/catalogue/problem_messages.h"

#include <QCoreApplication>

#include <stdexcept>

namespace {

// Shared by several cases below. QT_TRANSLATE_NOOP marks a literal for extraction and yields it
// unchanged, so these pointers stay valid for the whole run and can be handed out freely. This
// title ends open, at "for"; the fileset's title travels separately.
const char *const licenceTitle = QT_TRANSLATE_NOOP("Kiosk", "We were unable to process your license for");
const char *const joinDescription = QT_TRANSLATE_NOOP("Kiosk", "can be downloaded after you join the relevant organization.");
const char *const askInvite = QT_TRANSLATE_NOOP("Kiosk", "Ask your admin for an invite.");

// Being noreturn, it lets the default branches of functions with a return value end in this call
// without a return statement.
[[noreturn]] void unexpectedStatus(FilesetStatus status)
{
    throw std::logic_error((QStringLiteral("Unexpected installation error status ") + filesetStatusText(status)).toStdString());
}

} // namespace

// Checks installability, then uninstallability, then the status. With dependencyIsNotInstallable
// and the status installationError the result is the dependency text, not "Installation failed".
const char *installationErrorMessage(const FilesetInstallationStatusModel &status,
                                     const std::optional<FilesetInstallability> &installability,
                                     const std::optional<FilesetInstallability> &uninstallability)
{
    // An empty optional compares unequal to any value, so an unknown installability falls through
    // to the next check.
    if (installability == FilesetInstallability::dependencyIsNotInstallable) {
        return QT_TRANSLATE_NOOP("Kiosk", "Fileset has an uninstallable dependency");
    }
    if (uninstallability == FilesetInstallability::dependentIsInstalled) {
        return QT_TRANSLATE_NOOP("Kiosk", "Dependent fileset is still installed");
    }
    switch (status.status) {
    case FilesetStatus::installationError: return QT_TRANSLATE_NOOP("Kiosk", "Installation failed");
    case FilesetStatus::uninstallationError: return QT_TRANSLATE_NOOP("Kiosk", "Uninstallation failed");
    // A timeout does not say which operation ran out of time; the status before it does. If the
    // fileset was installed, it was being uninstalled.
    case FilesetStatus::timeout:
        return status.previousStatus == FilesetStatus::installed
            ? QT_TRANSLATE_NOOP("Kiosk", "Uninstallation timeout expired")
            : QT_TRANSLATE_NOOP("Kiosk", "Installation timeout expired");
    case FilesetStatus::appStoreFatalError: return QT_TRANSLATE_NOOP("Kiosk", "Apple Web Services returned an unexpected error.");
    case FilesetStatus::appStoreNotEnoughLicenses: return QT_TRANSLATE_NOOP("Kiosk", "Not enough licenses.");
    case FilesetStatus::appStoreNoVppToken: return QT_TRANSLATE_NOOP("Kiosk", "No VPP token is configured.");
    case FilesetStatus::appStoreAssetNotDeviceAssignable:
        return QT_TRANSLATE_NOOP("Kiosk", "Asset is not assignable. It should be assigned to a user.");
    case FilesetStatus::mdmEnrollmentMissing: return QT_TRANSLATE_NOOP("Kiosk", "Device should be MDM-enrolled.");
    case FilesetStatus::invalid: return QT_TRANSLATE_NOOP("Kiosk", "An unknown error has occurred.");
    case FilesetStatus::appStoreNoVppUser: return QT_TRANSLATE_NOOP("Kiosk", "No VPP user.");
    case FilesetStatus::appStoreVppUserNotAssociated: return QT_TRANSLATE_NOOP("Kiosk", "VPP user not associated.");
    case FilesetStatus::appStoreVppUserIsRetired: return QT_TRANSLATE_NOOP("Kiosk", "Acquired (but your VPP account was retired)");
    // Reached by statuses that are no problem, such as installed, unless a dependency check above
    // has already returned. Callers have to rule these out first.
    default: unexpectedStatus(status.status);
    }
}

// Uses the same order of checks as installationErrorMessage, so card and dialog explain the same
// cause. A new problem status needs a case in both switches, or the one lacking it throws.
std::optional<ErrorMessageTexts> errorMessage(const FilesetModelBase &fileset)
{
    // These two returns come before the switch, so a dependency problem yields texts even for a
    // timeout or for a status that would otherwise throw.
    if (fileset.installability == FilesetInstallability::dependencyIsNotInstallable) {
        return ErrorMessageTexts{licenceTitle, QT_TRANSLATE_NOOP("Kiosk", "Fileset has an uninstallable dependency. Please contact your admin.")};
    }
    if (fileset.uninstallability == FilesetInstallability::dependentIsInstalled) {
        return ErrorMessageTexts{licenceTitle, QT_TRANSLATE_NOOP("Kiosk", "Dependent fileset is still installed. Please contact your admin")};
    }
    switch (fileset.status()) {
    case FilesetStatus::installationError:
        return ErrorMessageTexts{QT_TRANSLATE_NOOP("Kiosk", "There was a problem while trying to install"),
                                 QT_TRANSLATE_NOOP("Kiosk", "Please try again or contact your admin.")};
    case FilesetStatus::appStoreFatalError:
        return ErrorMessageTexts{licenceTitle, QT_TRANSLATE_NOOP("Kiosk", "Apple Web Service returned an unexpected error. Please try again or contact your admin.")};
    case FilesetStatus::appStoreNotEnoughLicenses:
        return ErrorMessageTexts{licenceTitle, QT_TRANSLATE_NOOP("Kiosk", "Not enough licenses. Please contact your admin.")};
    case FilesetStatus::appStoreNoVppToken:
        return ErrorMessageTexts{licenceTitle, QT_TRANSLATE_NOOP("Kiosk", "No VPP token is configured. Please contact your admin.")};
    case FilesetStatus::appStoreAssetNotDeviceAssignable:
        return ErrorMessageTexts{licenceTitle, QT_TRANSLATE_NOOP("Kiosk", "Asset is not device assignable. It should be assigned to a user. Please contact your admin.")};
    case FilesetStatus::mdmEnrollmentMissing:
        return ErrorMessageTexts{licenceTitle, QT_TRANSLATE_NOOP("Kiosk", "MDM Enrollment is missing. Please contact your admin.")};
    case FilesetStatus::invalid:
        return ErrorMessageTexts{licenceTitle, QT_TRANSLATE_NOOP("Kiosk", "An Unknown error has occurred. Please try again or contact your admin.")};
    // The three purchased-app cases share joinDescription. Only they fill the note; elsewhere it
    // stays null, which callers must test before translating it.
    case FilesetStatus::appStoreNoVppUser:
        return ErrorMessageTexts{QT_TRANSLATE_NOOP("Kiosk", "Organization invite needed"), joinDescription, askInvite};
    case FilesetStatus::appStoreVppUserNotAssociated:
        return ErrorMessageTexts{QT_TRANSLATE_NOOP("Kiosk", "VPP License needed"), joinDescription,
                                 QT_TRANSLATE_NOOP("Kiosk", "After joining it will maybe take some time for changes to apply.")};
    case FilesetStatus::appStoreVppUserIsRetired:
        return ErrorMessageTexts{QT_TRANSLATE_NOOP("Kiosk", "VPP User is retired"), joinDescription, askInvite};
    // Listed explicitly so that these two known errors give no texts and do not run into the
    // throwing default.
    case FilesetStatus::uninstallationError:
    case FilesetStatus::timeout:
        return std::nullopt;
    default:
        unexpectedStatus(fileset.status());
    }
}

// Combines two conditions: the status is one that another attempt may get past, and no dependency
// stands in the way. For example, invalid alone gives true, but invalid with dependentIsInstalled
// gives false, as does appStoreNotEnoughLicenses in every case.
bool isRetryStatus(const FilesetModelBase &fileset)
{
    const FilesetStatus status = fileset.status();
    const bool retryable = status == FilesetStatus::installationError || status == FilesetStatus::invalid
        || status == FilesetStatus::appStoreFatalError;
    // An empty optional is unequal to the value here too, so a fileset without this information
    // still counts as retryable.
    return retryable && fileset.installability != FilesetInstallability::dependencyIsNotInstallable
        && fileset.uninstallability != FilesetInstallability::dependentIsInstalled;
}
