/*
 * Converts fileset records between QJsonObject and compact JSON text. Each fromJson builds one
 * record through the json:: readers, and each write sends the members to a JsonTextWriter in a
 * fixed order, under the same names, so a member added to one side belongs in the other as well.
 * KioskFileset is the outer record: it passes the nested objects on to the fromJson and write of
 * KioskInfo, KioskInfoSize and KioskFilesetDependency. Optional members without a value are
 * written as null, not left out. A nested write gives a whole object, so its caller writes the key
 * first.
 */
#include "api/desktop/kiosk_fileset.h"

#include "api/desktop/json_reader.h"

#include <QJsonValue>

namespace {

// Does for an optional enum what JsonTextWriter::member does for an optional number or text: the
// key is written in both cases, followed by the name the table gives the value, or by null. The
// shared parameter E keeps a table from being paired with a value of another enum.
template <typename E>
void writeEnum(JsonTextWriter &writer, const char *key, const EnumTable<E> &table, const std::optional<E> &value)
{
    writer.key(key);
    if (value) {
        writer.value(mapKeyOfValue(table, *value));
    } else {
        writer.null();
    }
}

// Yields no value both when the member is absent and when kioskFilesetInstallabilityFromString
// gives none for the text, so a caller cannot tell the two cases apart.
std::optional<KioskFilesetInstallability> readInstallability(const QJsonObject &object, const char *key)
{
    const auto text = json::optionalString(object, key);
    return text ? kioskFilesetInstallabilityFromString(*text) : std::nullopt;
}

// The deadline arrives as decimal text, not as a JSON number. Text that json::parseDecimal rejects
// leaves it unset and does not fail the whole fileset, unlike the size in KioskInfoSize::fromJson,
// which throws. KioskFileset::write sends it back as a number or null.
std::optional<qint64> readRebootDeadlineDate(const QJsonObject &object)
{
    const auto text = json::optionalString(object, "rebootDeadlineDate");
    return text ? json::parseDecimal(*text) : std::nullopt;
}

} // namespace

// Accepts the size as text or as a number: "5000000000" and 5000000000 both give the integer
// 5000000000. Text that is not a decimal integer is an error; a value of another kind goes to
// json::intOr, with 0 as the fallback. write gives a number, so a size read as text does not come
// back as text.
KioskInfoSize KioskInfoSize::fromJson(const QJsonObject &object)
{
    KioskInfoSize size;
    const QJsonValue value = object.value(QLatin1String("value"));
    if (value.isString()) {
        const auto parsed = json::parseDecimal(value.toString());
        if (!parsed) {
            json::throwWrongKind("value", "a decimal integer text");
        }
        size.value = *parsed;
    } else {
        size.value = json::intOr(object, "value", 0);
    }
    size.displayValue = json::stringOr(object, "displayValue");
    return size;
}

void KioskInfoSize::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("value", value);
    writer.member("displayValue", displayValue);
    writer.endObject();
}

KioskInfo KioskInfo::fromJson(const QJsonObject &object)
{
    KioskInfo info;
    info.categoryId = json::optionalInt(object, "categoryId");
    info.title = json::optionalString(object, "title");
    info.iconData = json::optionalString(object, "iconData");
    info.description = json::optionalString(object, "description");
    info.rating = json::optionalNumber(object, "rating");
    info.itunesStoreUrl = json::optionalString(object, "itunesStoreUrl");
    if (const auto type = json::optionalString(object, "filesetType")) {
        info.filesetType = kioskInfoFilesetTypeFromString(*type);
    }
    info.mdmIconId = json::optionalInt(object, "mdmIconId");
    info.publisher = json::optionalString(object, "publisher");
    info.releaseDate = json::optionalString(object, "releaseDate");
    info.version = json::optionalString(object, "version");
    if (const auto size = json::optionalObject(object, "size")) {
        info.size = KioskInfoSize::fromJson(*size);
    }
    return info;
}

void KioskInfo::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("categoryId", categoryId);
    writer.member("title", title);
    writer.member("iconData", iconData);
    writer.member("description", description);
    writer.member("rating", rating);
    writer.member("itunesStoreUrl", itunesStoreUrl);
    writeEnum(writer, "filesetType", kioskInfoFilesetTypeTable(), filesetType);
    writer.member("mdmIconId", mdmIconId);
    writer.member("publisher", publisher);
    writer.member("releaseDate", releaseDate);
    writer.member("version", version);
    writer.key("size");
    if (size) {
        size->write(writer);
    } else {
        writer.null();
    }
    writer.endObject();
}

KioskFilesetDependency KioskFilesetDependency::fromJson(const QJsonObject &object)
{
    KioskFilesetDependency dependency;
    // A missing revision becomes -1 and so stays distinct from revision 0; filesetId is optional
    // and has an empty state of its own, so it needs no such number.
    dependency.filesetRevisionId = json::intOr(object, "filesetRevisionId", -1);
    dependency.version = json::intOr(object, "version", 0);
    dependency.filesetId = json::optionalInt(object, "filesetId");
    return dependency;
}

void KioskFilesetDependency::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("filesetRevisionId", filesetRevisionId);
    writer.member("version", version);
    writer.member("filesetId", filesetId);
    writer.endObject();
}

KioskFileset KioskFileset::fromJson(const QJsonObject &object)
{
    KioskFileset fileset;
    fileset.filesetId = json::intOr(object, "filesetId", -1);
    fileset.filesetRevisionId = json::intOr(object, "filesetRevisionId", -1);
    // status has no empty state: for a missing member the fallback text of json::stringOr is
    // converted, and write looks the name up without a null case.
    fileset.status = kioskFilesetStatusFromString(json::stringOr(object, "status"));
    fileset.statusTime = json::optionalInt(object, "statusTime");
    fileset.progress = json::optionalNumber(object, "progress");
    fileset.version = json::optionalInt(object, "version");
    fileset.downloadCount = json::optionalInt(object, "downloadCount");
    fileset.package = json::optionalBool(object, "package");
    fileset.update = json::optionalBool(object, "update");
    fileset.updateAvailable = json::optionalBool(object, "updateAvailable");
    fileset.isVpp = json::optionalBool(object, "isVpp");
    // Read with requiredObject, whereas the size inside KioskInfo may be absent and is read with
    // optionalObject.
    fileset.kioskInfo = KioskInfo::fromJson(json::requiredObject(object, "kioskInfo"));
    fileset.errorMessage = json::optionalString(object, "errorMessage");
    fileset.packageUninstallable = json::optionalBool(object, "packageUninstallable");
    fileset.installability = readInstallability(object, "installability");
    fileset.uninstallability = readInstallability(object, "uninstallability");
    fileset.reinstallability = readInstallability(object, "reinstallability");
    if (const auto mode = json::optionalString(object, "rebootMode")) {
        fileset.rebootMode = kioskFilesetRebootModeFromString(*mode);
    }
    fileset.dependencies = json::objectList(object, "dependencies", &KioskFilesetDependency::fromJson);
    fileset.dependentFilesetInstalled = json::optionalBool(object, "dependentFilesetInstalled");
    if (const auto license = json::optionalString(object, "licenseAssignment")) {
        fileset.licenseAssignment = licenseAssignmentTypeFromString(*license);
    }
    fileset.rebootDeadlineDate = readRebootDeadlineDate(object);
    fileset.triggerAssociationId = json::optionalInt(object, "triggerAssociationId");
    fileset.distance = json::optionalInt(object, "distance");
    return fileset;
}

void KioskFileset::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("filesetId", filesetId);
    writer.member("filesetRevisionId", filesetRevisionId);
    writer.member("status", mapKeyOfValue(kioskFilesetStatusTable(), status));
    writer.member("statusTime", statusTime);
    writer.member("progress", progress);
    writer.member("version", version);
    writer.member("downloadCount", downloadCount);
    writer.member("package", package);
    writer.member("update", update);
    writer.member("updateAvailable", updateAvailable);
    writer.member("isVpp", isVpp);
    writer.key("kioskInfo");
    kioskInfo.write(writer);
    writer.member("errorMessage", errorMessage);
    writer.member("packageUninstallable", packageUninstallable);
    writeEnum(writer, "installability", kioskFilesetInstallabilityTable(), installability);
    writeEnum(writer, "uninstallability", kioskFilesetInstallabilityTable(), uninstallability);
    writeEnum(writer, "reinstallability", kioskFilesetInstallabilityTable(), reinstallability);
    writeEnum(writer, "rebootMode", kioskFilesetRebootModeTable(), rebootMode);
    // A fileset without dependencies gets [] here, not null, because the array is opened and
    // closed outside the loop.
    writer.key("dependencies");
    writer.beginArray();
    for (const auto &dependency : dependencies) {
        dependency.write(writer);
    }
    writer.endArray();
    writer.member("dependentFilesetInstalled", dependentFilesetInstalled);
    writer.member("licenseAssignment", mapKeyOfValue(licenseAssignmentTypeTable(), licenseAssignment));
    writer.member("rebootDeadlineDate", rebootDeadlineDate);
    writer.member("triggerAssociationId", triggerAssociationId);
    writer.member("distance", distance);
    writer.endObject();
}
