/*
 * Builds the text of a status by using its numeric value as an index into a table of names, then
 * adding the enum's name as prefix.
 */
#include "models/fileset_status.h"

QString filesetStatusText(FilesetStatus status)
{
    // The order must match the enumerators of FilesetStatus: pendingInstallation has the value 8
    // and so takes the ninth name. Swapping entries on one side alone still builds but gives wrong
    // texts.
    static constexpr std::array names = {"uninitialized",
                                         "installed",
                                         "notInstalled",
                                         "installationError",
                                         "uninstallationError",
                                         "timeout",
                                         "installationRequestSent",
                                         "uninstallationRequestSent",
                                         "pendingInstallation",
                                         "pendingUninstallation",
                                         "appStoreFatalError",
                                         "appStoreNotEnoughLicenses",
                                         "appStoreNoVppToken",
                                         "appStoreAssetNotDeviceAssignable",
                                         "mdmEnrollmentMissing",
                                         "invalid",
                                         "appStoreNoVppUser",
                                         "appStoreVppUserNotAssociated",
                                         "appStoreVppUserIsRetired"};
    // at() checks the range: a value past the last name, such as a new enumerator without an
    // entry, throws std::out_of_range instead of reading beyond the table.
    return QStringLiteral("FilesetStatus.") + QLatin1String(names.at(std::size_t(status)));
}
