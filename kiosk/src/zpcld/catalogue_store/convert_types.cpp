/*
 * Converts the daemon's fileset and category records into the models the views show. The maps at
 * the top translate single enumerations; getFilesetType combines several hints into one type, and
 * fillBase uses these to fill the part that the list model and the details model have in common.
 * The two fileset converters then add their own members. Absent optional values either stay absent
 * or get a default chosen here.
 */
#include "zpcld/catalogue_store/convert_types.h"

#include "models/model_json.h"

namespace convert_types {

FilesetStatus filesetStatusMap(KioskFilesetStatus status)
{
    using K = KioskFilesetStatus;
    using F = FilesetStatus;
    // Many daemon states fold into few shown ones: downloading, installing and waitingForDownload,
    // for example, all become pendingInstallation. The App Store licence problems keep a status
    // each, so they stay distinguishable.
    switch (status) {
    case K::notInstalled:
    case K::appStoreLicenseAssociated:
        return F::notInstalled;
    case K::waitingForInstallation:
    case K::downloading:
    case K::installing:
    case K::reinstall:
    case K::appStoreNoLicenseNeeded:
    case K::appStoreInstalling:
    case K::waitingForDownload:
    case K::mdmOsUpdatePreparing:
        return F::pendingInstallation;
    case K::installed:
    case K::appStoreInstalled:
        return F::installed;
    case K::uninstalling:
        return F::pendingUninstallation;
    case K::installFailed:
        return F::installationError;
    case K::appStoreVppUserNotAssociated:
        return F::appStoreVppUserNotAssociated;
    case K::appStoreFatalError:
        return F::appStoreFatalError;
    case K::appStoreNotEnoughLicenses:
        return F::appStoreNotEnoughLicenses;
    case K::appStoreNoVppUser:
        return F::appStoreNoVppUser;
    case K::appStoreVppUserRetired:
        return F::appStoreVppUserIsRetired;
    case K::appStoreNoVppToken:
        return F::appStoreNoVppToken;
    case K::appStoreAssetNotDeviceAssignable:
        return F::appStoreAssetNotDeviceAssignable;
    case K::mdmEnrollmentMissing:
        return F::mdmEnrollmentMissing;
    case K::invalid:
        return F::invalid;
    }
    // Reached only by a value outside the listed enumerators, for instance a number cast to the
    // enumeration; it is then treated like invalid.
    return F::invalid;
}

std::optional<FilesetType> filesetTypeMap(KioskInfoFilesetType type)
{
    using K = KioskInfoFilesetType;
    switch (type) {
    case K::appStoreMacApp:
    case K::appStoreiOSApp:
    case K::appStoreUniversalApp:
    case K::autoPkg:
    case K::winget:
    case K::aptPackage:
        return FilesetType::app;
    case K::appStoreBook:
        return FilesetType::book;
    case K::profile:
        return FilesetType::profile;
    case K::osUpdate:
        return FilesetType::update;
    case K::normalFileset:
        // A normal fileset says nothing about its type, so none is returned and getFilesetType
        // goes on to its other hints.
        return std::nullopt;
    }
    return std::nullopt;
}

FilesetInstallability installabilityMap(KioskFilesetInstallability installability)
{
    // The two enumerations hold the same values in the same order.
    return static_cast<FilesetInstallability>(static_cast<int>(installability));
}

FilesetRebootMode rebootModeMap(KioskFilesetRebootMode mode)
{
    // The number is carried over unchanged, so both enumerations must keep equal values for equal
    // modes; a value inserted in just one of them would shift the meaning without a compile error.
    return static_cast<FilesetRebootMode>(static_cast<int>(mode));
}

FilesetType getFilesetType(const KioskFileset &fileset, const QSet<qint64> &profileIds)
{
    // The hints are tried in a fixed order, and the first that applies decides. A normalFileset
    // with update set whose revision id is also in profileIds passes this step without a type and
    // becomes an update, not a profile; with update unset it becomes a profile, and with neither
    // hint an app.
    if (fileset.kioskInfo.filesetType) {
        if (const auto type = filesetTypeMap(*fileset.kioskInfo.filesetType)) {
            return *type;
        }
    }
    if (fileset.update.value_or(false)) {
        return FilesetType::update;
    }
    if (profileIds.contains(fileset.filesetRevisionId)) {
        return FilesetType::profile;
    }
    return FilesetType::app;
}

namespace {

template <typename From, typename To>
std::optional<To> mapOptional(const std::optional<From> &value, To (*map)(From))
{
    // An absent value stays absent, so the model can tell "not given" from each real enumerator.
    return value ? std::optional<To>(map(*value)) : std::nullopt;
}

void fillBase(FilesetModelBase &model, const KioskFileset &fileset, FilesetInstallationStatusPtr status,
              FilesetType type, IconDataCache &icons)
{
    const KioskInfo &info = fileset.kioskInfo;
    model.filesetRevisionId = fileset.filesetRevisionId;
    model.title = info.title.value_or(QString());
    model.installationStatus = std::move(status);
    model.type = type;
    model.iconText = info.iconData;
    // The icon check works on the model's own iconText, so that has to be set first.
    model.iconIsImageData = icons.checkSharingText(model.iconText);
    model.publisher = info.publisher;
    model.itunesStoreUrl = info.itunesStoreUrl;
    model.installability = mapOptional(fileset.installability, &installabilityMap);
    model.uninstallability = mapOptional(fileset.uninstallability, &installabilityMap);
    model.rebootMode = mapOptional(fileset.rebootMode, &rebootModeMap);
    model.description = info.description.value_or(QString());
    // A value sent by the daemon wins. Without one the type decides: an app or a book counts as
    // VPP, a profile or an update does not.
    model.isVpp = fileset.isVpp.value_or(type == FilesetType::app || type == FilesetType::book);
}

} // namespace

FilesetModel kioskFilesetAndStatusToFilesetModel(const KioskFileset &fileset, FilesetInstallationStatusPtr status,
                                                 const QSet<qint64> &profileIds,
                                                 const QHash<qint64, QString> &categoryNames, IconDataCache &icons)
{
    FilesetModel model;
    fillBase(model, fileset, std::move(status), getFilesetType(fileset, profileIds), icons);
    model.updateAvailable = fileset.updateAvailable.value_or(false);
    model.categoryId = fileset.kioskInfo.categoryId;
    // The id is kept even when categoryNames has no entry for it; only categoryName then stays at
    // its default.
    if (model.categoryId) {
        const auto it = categoryNames.constFind(*model.categoryId);
        if (it != categoryNames.constEnd()) {
            model.categoryName = *it;
        }
    }
    return model;
}

FilesetDetailsModel kioskFilesetAndStatusToDetailsModel(const KioskFileset &fileset,
                                                        FilesetInstallationStatusPtr status, IconDataCache &icons)
{
    FilesetDetailsModel model;
    // No profile ids are passed, so here the type profile can come only from the fileset's own
    // kioskInfo.
    fillBase(model, fileset, std::move(status), getFilesetType(fileset, {}), icons);
    model.updateAvailable = false;
    const KioskInfo &info = fileset.kioskInfo;
    model.version = info.version;
    if (info.size) {
        model.size = info.size->displayValue;
    }
    // Without a release date in the record the model's releaseDate keeps its default, and nothing
    // is parsed.
    if (info.releaseDate) {
        model.releaseDate = model_json::parseIsoDateTime(*info.releaseDate);
    }
    return model;
}

FilesetCategoryModel kioskCategoryToCategoryModel(const KioskCategory &category)
{
    FilesetCategoryModel model;
    model.id = category.id;
    model.name = category.name;
    model.iconData = category.iconData.value_or(QString());
    // A parentId of 0 means no parent and leaves the model's parentId at its default; 7, for
    // example, is copied as 7.
    if (category.parentId != 0) {
        model.parentId = category.parentId;
    }
    return model;
}

} // namespace convert_types
