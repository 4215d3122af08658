/*
 * Translates the protocol's enums between wire text, enum value and a readable text. Each enum
 * with a wire text has a table that links the two, and its FromString function looks the text up
 * there; what happens to unknown text differs by enum, being either a fixed fallback or no value.
 * The enumText overloads do not use those tables: they index an array of names by the enum's
 * number. A new enum value therefore needs both a table row and a name at the right position.
 */
#include "zpcld/records/protocol_enums.h"

#include <array>

namespace {

// Builds "Type.name" by using the enum's number as the index into names. The names must stand in
// the order in which the enum declares its values, counted from 0. The compiler does not check
// this: a swapped pair compiles and gives wrong text.
template <typename E, std::size_t N>
QString textForm(const char *typeName, const std::array<const char *, N> &names, E value)
{
    // A number past the end makes at() throw std::out_of_range, where operator[] would read
    // outside the array. With three names, 2 is the last value that works.
    return QLatin1String(typeName) + QLatin1Char('.') + QLatin1String(names.at(std::size_t(value)));
}

} // namespace

const EnumTable<KioskFilesetStatus> &kioskFilesetStatusTable()
{
    using S = KioskFilesetStatus;
    // "INVALID" is a wire text in its own right and also the value that unknown text falls back
    // to, so the enum value alone does not tell which of the two arrived.
    static const EnumTable<S> table = {
        {QStringLiteral("NOT_INSTALLED"), S::notInstalled},
        {QStringLiteral("WAITING_FOR_INSTALLATION"), S::waitingForInstallation},
        {QStringLiteral("DOWNLOADING"), S::downloading},
        {QStringLiteral("INSTALLING"), S::installing},
        {QStringLiteral("INSTALLED"), S::installed},
        {QStringLiteral("UNINSTALLING"), S::uninstalling},
        {QStringLiteral("REINSTALL"), S::reinstall},
        {QStringLiteral("INSTALL_FAILED"), S::installFailed},
        {QStringLiteral("APP_STORE_VPP_USER_NOT_ASSOCIATED"), S::appStoreVppUserNotAssociated},
        {QStringLiteral("APP_STORE_FATAL_ERROR"), S::appStoreFatalError},
        {QStringLiteral("APP_STORE_LICENSE_ASSOCIATED"), S::appStoreLicenseAssociated},
        {QStringLiteral("APP_STORE_NOT_ENOUGH_LICENSES"), S::appStoreNotEnoughLicenses},
        {QStringLiteral("APP_STORE_NO_LICENSE_NEEDED"), S::appStoreNoLicenseNeeded},
        {QStringLiteral("APP_STORE_NO_VPP_USER"), S::appStoreNoVppUser},
        {QStringLiteral("APP_STORE_VPP_USER_RETIRED"), S::appStoreVppUserRetired},
        {QStringLiteral("APP_STORE_NO_VPP_TOKEN"), S::appStoreNoVppToken},
        {QStringLiteral("APP_STORE_INSTALLED"), S::appStoreInstalled},
        {QStringLiteral("APP_STORE_INSTALLING"), S::appStoreInstalling},
        {QStringLiteral("APP_STORE_ASSET_NOT_DEVICE_ASSIGNABLE"), S::appStoreAssetNotDeviceAssignable},
        {QStringLiteral("WAITING_FOR_DOWNLOAD"), S::waitingForDownload},
        {QStringLiteral("MDM_ENROLLMENT_MISSING"), S::mdmEnrollmentMissing},
        {QStringLiteral("MDM_OS_UPDATE_PREPARING"), S::mdmOsUpdatePreparing},
        {QStringLiteral("INVALID"), S::invalid},
    };
    return table;
}

const EnumTable<KioskFilesetInstallability> &kioskFilesetInstallabilityTable()
{
    using I = KioskFilesetInstallability;
    // The wire texts are not simply the enum names with a capital: "VPPNotReinstallable" stands
    // for vppIsNotReinstallable. Text from enumText therefore cannot take the place of a wire
    // text.
    static const EnumTable<I> table = {
        {QStringLiteral("Installable"), I::installable},
        {QStringLiteral("Uninstallable"), I::uninstallable},
        {QStringLiteral("DeviceRequiresMDMEnrolment"), I::deviceRequiresMDMEnrolment},
        {QStringLiteral("DependencyIsNotInstallable"), I::dependencyIsNotInstallable},
        {QStringLiteral("DependentIsInstalled"), I::dependentIsInstalled},
        {QStringLiteral("Installed"), I::installed},
        {QStringLiteral("NotInstalled"), I::notInstalled},
        {QStringLiteral("NotUninstallable"), I::notUninstallable},
        {QStringLiteral("Reinstallable"), I::reinstallable},
        {QStringLiteral("VPPNotReinstallable"), I::vppIsNotReinstallable},
    };
    return table;
}

const EnumTable<KioskFilesetRebootMode> &kioskFilesetRebootModeTable()
{
    using R = KioskFilesetRebootMode;
    // "None" is a mode that was stated, which differs from the empty optional that the lookup
    // gives for unknown text.
    static const EnumTable<R> table = {
        {QStringLiteral("None"), R::none},
        {QStringLiteral("Soft"), R::soft},
        {QStringLiteral("Hard"), R::hard},
    };
    return table;
}

const EnumTable<KioskInfoFilesetType> &kioskInfoFilesetTypeTable()
{
    using T = KioskInfoFilesetType;
    // The spelling here is the protocol's and need not follow the enum names: "TypeAutopkg" has a
    // small k where autoPkg has a capital one.
    static const EnumTable<T> table = {
        {QStringLiteral("TypeNormalFileset"), T::normalFileset},
        {QStringLiteral("TypeAppStoreMacApp"), T::appStoreMacApp},
        {QStringLiteral("TypeAppStoreiOSApp"), T::appStoreiOSApp},
        {QStringLiteral("TypeAppStoreBook"), T::appStoreBook},
        {QStringLiteral("TypeAppStoreUniversalApp"), T::appStoreUniversalApp},
        {QStringLiteral("TypeProfile"), T::profile},
        {QStringLiteral("TypeOSUpdate"), T::osUpdate},
        {QStringLiteral("TypeAutopkg"), T::autoPkg},
        {QStringLiteral("TypeWinget"), T::winget},
        {QStringLiteral("TypeAptPackage"), T::aptPackage},
    };
    return table;
}

const EnumTable<LicenseAssignmentType> &licenseAssignmentTypeTable()
{
    using L = LicenseAssignmentType;
    // The leading k belongs to the wire text and has to stay, as the same table is handed to the
    // field row of licenseAssignment.
    static const EnumTable<L> table = {
        {QStringLiteral("kAssignLicenseToUser"), L::assignLicenseToUser},
        {QStringLiteral("kAssignLicenseToDevice"), L::assignLicenseToDevice},
        {QStringLiteral("kAssignLicenseToDeviceIfPossible"), L::assignLicenseToDeviceIfPossible},
    };
    return table;
}

const EnumTable<TrackingState> &trackingStateTable()
{
    // Used by the "trackingState" row of ControllerState, together with trackingStateFromString.
    static const EnumTable<TrackingState> table = {
        {QStringLiteral("Untracked"), TrackingState::untracked},
        {QStringLiteral("Tracked"), TrackingState::tracked},
        {QStringLiteral("Missing"), TrackingState::missing},
    };
    return table;
}

KioskFilesetStatus kioskFilesetStatusFromString(const QString &text)
{
    // Never fails: text without a row, such as a status added to the daemon later, becomes
    // invalid, so one unfamiliar status does not spoil the record.
    return mapGetOrDefault(kioskFilesetStatusTable(), text, KioskFilesetStatus::invalid);
}

std::optional<KioskFilesetInstallability> kioskFilesetInstallabilityFromString(const QString &text)
{
    // Gives an empty optional for unknown text, so the caller has to decide what that means. This
    // enum has no value that could serve as a neutral fallback.
    return mapLookup(kioskFilesetInstallabilityTable(), text);
}

std::optional<KioskFilesetRebootMode> kioskFilesetRebootModeFromString(const QString &text)
{
    return mapLookup(kioskFilesetRebootModeTable(), text);
}

std::optional<TrackingState> trackingStateFromString(const QString &text)
{
    // Unknown text gives no value here; untracked comes in only as the fallback that the field row
    // in the controller state names.
    return mapLookup(trackingStateTable(), text);
}

KioskInfoFilesetType kioskInfoFilesetTypeFromString(const QString &text)
{
    // The return type is not optional: unknown text counts as a normal fileset, so a type the
    // kiosk does not know is handled as a plain one.
    return mapGetOrDefault(kioskInfoFilesetTypeTable(), text, KioskInfoFilesetType::normalFileset);
}

LicenseAssignmentType licenseAssignmentTypeFromString(const QString &text)
{
    // Falls back to the same value that KioskFileset gives the member by default.
    return mapGetOrDefault(licenseAssignmentTypeTable(), text, LicenseAssignmentType::assignLicenseToUser);
}

// Turns a numeric code into an error by fixed cases, not by casting, so the enum's own order may
// change without altering what a code means. Code 1 gives closedError, while 3 or -1 match no case
// and give noError.
GeolocationError codeToError(qint64 code)
{
    switch (code) {
    case 0:
        return GeolocationError::permissionsError;
    case 1:
        return GeolocationError::closedError;
    case 2:
        return GeolocationError::unknownSourceError;
    default:
        return GeolocationError::noError;
    }
}

QString enumText(KioskFilesetStatus value)
{
    // The array's length is deduced from the list, so a forgotten name still compiles: depending
    // on its position, it shifts the later names or makes at() throw for the last value. The list
    // has 23 names, so the number 4 gives "KioskFilesetStatus.installed" and 22 gives
    // "KioskFilesetStatus.invalid".
    static constexpr std::array names = {"notInstalled",
                                         "waitingForInstallation",
                                         "downloading",
                                         "installing",
                                         "installed",
                                         "uninstalling",
                                         "reinstall",
                                         "installFailed",
                                         "appStoreVppUserNotAssociated",
                                         "appStoreFatalError",
                                         "appStoreLicenseAssociated",
                                         "appStoreNotEnoughLicenses",
                                         "appStoreNoLicenseNeeded",
                                         "appStoreNoVppUser",
                                         "appStoreVppUserRetired",
                                         "appStoreNoVppToken",
                                         "appStoreInstalled",
                                         "appStoreInstalling",
                                         "appStoreAssetNotDeviceAssignable",
                                         "waitingForDownload",
                                         "mdmEnrollmentMissing",
                                         "mdmOsUpdatePreparing",
                                         "invalid"};
    return textForm("KioskFilesetStatus", names, value);
}

QString enumText(KioskFilesetInstallability value)
{
    // Ten names, read row by row from left to right: the number 3 gives
    // "dependencyIsNotInstallable" and 9 the last one.
    static constexpr std::array names = {"installable",     "uninstallable",  "deviceRequiresMDMEnrolment",
                                         "dependencyIsNotInstallable", "dependentIsInstalled", "installed",
                                         "notInstalled",    "notUninstallable", "reinstallable",
                                         "vppIsNotReinstallable"};
    return textForm("KioskFilesetInstallability", names, value);
}

QString enumText(KioskFilesetRebootMode value)
{
    static constexpr std::array names = {"none", "soft", "hard"};
    return textForm("KioskFilesetRebootMode", names, value);
}

QString enumText(KioskInfoFilesetType value)
{
    // The layout in columns does not matter, only the sequence does: the number 4 starts the
    // second row with "appStoreUniversalApp".
    static constexpr std::array names = {"normalFileset",        "appStoreMacApp", "appStoreiOSApp", "appStoreBook",
                                         "appStoreUniversalApp", "profile",        "osUpdate",       "autoPkg",
                                         "winget",               "aptPackage"};
    return textForm("KioskInfoFilesetType", names, value);
}

QString enumText(LicenseAssignmentType value)
{
    // These names lack the k prefix of the wire texts, so a log line reads
    // "LicenseAssignmentType.assignLicenseToUser" where the message says "kAssignLicenseToUser".
    static constexpr std::array names = {"assignLicenseToUser", "assignLicenseToDevice",
                                         "assignLicenseToDeviceIfPossible"};
    return textForm("LicenseAssignmentType", names, value);
}

QString enumText(TrackingState value)
{
    // The number 1 gives "TrackingState.tracked".
    static constexpr std::array names = {"untracked", "tracked", "missing"};
    return textForm("TrackingState", names, value);
}
