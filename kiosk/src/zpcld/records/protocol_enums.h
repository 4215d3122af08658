#pragma once

#include "json/enum_table.h"

#include <QString>

#include <optional>

// The string-mapped enumerations of the daemon's records. Each has its wire
// table, a reader with the default the protocol gives it, and a text form
// "TypeName.value" for log lines.

enum class KioskFilesetStatus {
    notInstalled,
    waitingForInstallation,
    downloading,
    installing,
    installed,
    uninstalling,
    reinstall,
    installFailed,
    appStoreVppUserNotAssociated,
    appStoreFatalError,
    appStoreLicenseAssociated,
    appStoreNotEnoughLicenses,
    appStoreNoLicenseNeeded,
    appStoreNoVppUser,
    appStoreVppUserRetired,
    appStoreNoVppToken,
    appStoreInstalled,
    appStoreInstalling,
    appStoreAssetNotDeviceAssignable,
    waitingForDownload,
    mdmEnrollmentMissing,
    mdmOsUpdatePreparing,
    invalid,
};

enum class KioskFilesetInstallability {
    installable,
    uninstallable,
    deviceRequiresMDMEnrolment,
    dependencyIsNotInstallable,
    dependentIsInstalled,
    installed,
    notInstalled,
    notUninstallable,
    reinstallable,
    vppIsNotReinstallable,
};

enum class KioskFilesetRebootMode { none, soft, hard };

enum class KioskInfoFilesetType {
    normalFileset,
    appStoreMacApp,
    appStoreiOSApp,
    appStoreBook,
    appStoreUniversalApp,
    profile,
    osUpdate,
    autoPkg,
    winget,
    aptPackage,
};

enum class LicenseAssignmentType { assignLicenseToUser, assignLicenseToDevice, assignLicenseToDeviceIfPossible };

enum class TrackingState { untracked, tracked, missing };

enum class GeolocationError { permissionsError = 0, closedError = 1, unknownSourceError = 2, noError = 3 };

const EnumTable<KioskFilesetStatus> &kioskFilesetStatusTable();
const EnumTable<KioskFilesetInstallability> &kioskFilesetInstallabilityTable();
const EnumTable<KioskFilesetRebootMode> &kioskFilesetRebootModeTable();
const EnumTable<KioskInfoFilesetType> &kioskInfoFilesetTypeTable();
const EnumTable<LicenseAssignmentType> &licenseAssignmentTypeTable();
const EnumTable<TrackingState> &trackingStateTable();

// A string missing from the table reads as invalid.
KioskFilesetStatus kioskFilesetStatusFromString(const QString &text);
// No default: a string missing from the table gives none.
std::optional<KioskFilesetInstallability> kioskFilesetInstallabilityFromString(const QString &text);
std::optional<KioskFilesetRebootMode> kioskFilesetRebootModeFromString(const QString &text);
std::optional<TrackingState> trackingStateFromString(const QString &text);
// A string missing from the table reads as normalFileset.
KioskInfoFilesetType kioskInfoFilesetTypeFromString(const QString &text);
// A string missing from the table reads as assignLicenseToUser.
LicenseAssignmentType licenseAssignmentTypeFromString(const QString &text);
// A code missing from the table reads as noError.
GeolocationError codeToError(qint64 code);

QString enumText(KioskFilesetStatus value);
QString enumText(KioskFilesetInstallability value);
QString enumText(KioskFilesetRebootMode value);
QString enumText(KioskInfoFilesetType value);
QString enumText(LicenseAssignmentType value);
QString enumText(TrackingState value);
