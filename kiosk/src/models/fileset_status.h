/*
 * Defines the statuses and two lists that sort out the failures among them.
 * FilesetInstallationStatusModel searches these lists to answer isError and isInstallError, while
 * filesetStatusText relies on the numeric order of the enumerators.
 */
#pragma once

#include <QString>

#include <array>

// The kiosk's own installation status of one fileset revision.
enum class FilesetStatus {
    // Values count up from 0 without gaps; inserting an enumerator shifts those after it, so the
    // name table must change in the same place.
    uninitialized,
    installed,
    notInstalled,
    installationError,
    uninstallationError,
    timeout,
    installationRequestSent,
    uninstallationRequestSent,
    pendingInstallation,
    pendingUninstallation,
    appStoreFatalError,
    appStoreNotEnoughLicenses,
    appStoreNoVppToken,
    appStoreAssetNotDeviceAssignable,
    mdmEnrollmentMissing,
    invalid,
    appStoreNoVppUser,
    appStoreVppUserNotAssociated,
    appStoreVppUserIsRetired,
};

// Lacks timeout on purpose of its meaning: it can follow an uninstallation too, and isInstallError
// decides that case itself.
inline constexpr std::array<FilesetStatus, 10> installErrorStatuses = {
    FilesetStatus::invalid,
    FilesetStatus::mdmEnrollmentMissing,
    FilesetStatus::appStoreAssetNotDeviceAssignable,
    FilesetStatus::appStoreNoVppToken,
    FilesetStatus::appStoreNotEnoughLicenses,
    FilesetStatus::appStoreFatalError,
    FilesetStatus::appStoreNoVppUser,
    FilesetStatus::appStoreVppUserNotAssociated,
    FilesetStatus::appStoreVppUserIsRetired,
    FilesetStatus::installationError,
};

// The install errors plus uninstallationError and timeout. Keep the size equal to the number of
// entries: a larger one fills up with the value 0, uninitialized, which isError would then count
// as an error.
inline constexpr std::array<FilesetStatus, 12> allErrorStatuses = {
    FilesetStatus::invalid,
    FilesetStatus::mdmEnrollmentMissing,
    FilesetStatus::appStoreAssetNotDeviceAssignable,
    FilesetStatus::appStoreNoVppToken,
    FilesetStatus::appStoreNotEnoughLicenses,
    FilesetStatus::appStoreFatalError,
    FilesetStatus::appStoreNoVppUser,
    FilesetStatus::appStoreVppUserNotAssociated,
    FilesetStatus::appStoreVppUserIsRetired,
    FilesetStatus::installationError,
    FilesetStatus::uninstallationError,
    FilesetStatus::timeout,
};

// "FilesetStatus.installed"
QString filesetStatusText(FilesetStatus status);
