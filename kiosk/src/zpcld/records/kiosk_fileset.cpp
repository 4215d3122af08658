/*
 * Converts filesets and the records inside them between JSON and structs, with one table of fields
 * per record type. Three paths share each table: fromJson reads a QJsonObject, fromFastJson reads
 * a FastJsonValue, and write produces text. A key added or changed in a table therefore takes
 * effect in all three at once. The tables nest as the structs do: a fileset holds its info and a
 * list of dependencies, and the info holds a size.
 */
#include "zpcld/records/kiosk_fileset.h"

#include "json/json_field.h"

namespace {

const JsonFields<KioskInfoSize> &sizeFields()
{
    // The value row is of another kind than the plain integer rows elsewhere, and its default of 0
    // matches the member's initialiser in the header.
    static const JsonFields<KioskInfoSize> fields{
        field::integerOrDecimalText("value", &KioskInfoSize::value, 0),
        field::text("displayValue", &KioskInfoSize::displayValue),
    };
    return fields;
}

const JsonFields<KioskInfo> &infoFields()
{
    using I = KioskInfo;
    // Every member of this record is optional, so no row gives a value of its own to stand in for
    // a missing key. The iconData row is a utf8Text one because the member is a Utf8Text, unlike
    // the QString that holds a category's icon. For filesetType, the converter turns text missing
    // from its table into normalFileset, never into an empty optional.
    static const JsonFields<I> fields{
        field::integer("categoryId", &I::categoryId),
        field::text("title", &I::title),
        field::utf8Text("iconData", &I::iconData),
        field::text("description", &I::description),
        field::number("rating", &I::rating),
        field::text("itunesStoreUrl", &I::itunesStoreUrl),
        field::enumeration("filesetType", &I::filesetType, kioskInfoFilesetTypeTable, kioskInfoFilesetTypeFromString,
                           std::nullopt),
        field::integer("mdmIconId", &I::mdmIconId),
        field::text("publisher", &I::publisher),
        field::text("releaseDate", &I::releaseDate),
        field::text("version", &I::version),
        field::nested("size", &I::size),
    };
    return fields;
}

const JsonFields<KioskFilesetDependency> &dependencyFields()
{
    using D = KioskFilesetDependency;
    // Here version is a plain integer that defaults to 0, while the version of a KioskFileset is
    // optional. A filesetId may be absent, so code that follows a dependency must not rely on it.
    static const JsonFields<D> fields{
        field::integer("filesetRevisionId", &D::filesetRevisionId, -1),
        field::integer("version", &D::version, 0),
        field::integer("filesetId", &D::filesetId),
    };
    return fields;
}

const JsonFields<KioskFileset> &filesetFields()
{
    using F = KioskFileset;
    // Unknown enum texts fare differently by row: for status the converter gives invalid and for
    // licenseAssignment it gives assignLicenseToUser, while for the three -ability rows and
    // rebootMode it gives no value. The three -ability rows share one table and one converter, so
    // a text added for one is accepted for all three. The kioskInfo row is the only required one,
    // matching a member that is not optional. The rebootDeadlineDate row is a decimal text one
    // although the member is a qint64, so it must not be swapped for a plain integer row.
    static const JsonFields<F> fields{
        field::integer("filesetId", &F::filesetId, -1),
        field::integer("filesetRevisionId", &F::filesetRevisionId, -1),
        field::enumeration("status", &F::status, kioskFilesetStatusTable, kioskFilesetStatusFromString,
                           KioskFilesetStatus::invalid),
        field::integer("statusTime", &F::statusTime),
        field::number("progress", &F::progress),
        field::integer("version", &F::version),
        field::integer("downloadCount", &F::downloadCount),
        field::boolean("package", &F::package),
        field::boolean("update", &F::update),
        field::boolean("updateAvailable", &F::updateAvailable),
        field::boolean("isVpp", &F::isVpp),
        field::requiredNested("kioskInfo", &F::kioskInfo),
        field::text("errorMessage", &F::errorMessage),
        field::boolean("packageUninstallable", &F::packageUninstallable),
        field::enumeration("installability", &F::installability, kioskFilesetInstallabilityTable,
                           kioskFilesetInstallabilityFromString, std::nullopt),
        field::enumeration("uninstallability", &F::uninstallability, kioskFilesetInstallabilityTable,
                           kioskFilesetInstallabilityFromString, std::nullopt),
        field::enumeration("reinstallability", &F::reinstallability, kioskFilesetInstallabilityTable,
                           kioskFilesetInstallabilityFromString, std::nullopt),
        field::enumeration("rebootMode", &F::rebootMode, kioskFilesetRebootModeTable, kioskFilesetRebootModeFromString,
                           std::nullopt),
        field::list("dependencies", &F::dependencies),
        field::boolean("dependentFilesetInstalled", &F::dependentFilesetInstalled),
        field::enumeration("licenseAssignment", &F::licenseAssignment, licenseAssignmentTypeTable,
                           licenseAssignmentTypeFromString, LicenseAssignmentType::assignLicenseToUser),
        field::decimalText("rebootDeadlineDate", &F::rebootDeadlineDate),
        field::integer("triggerAssociationId", &F::triggerAssociationId),
        field::integer("distance", &F::distance),
    };
    return fields;
}

} // namespace

KioskInfoSize KioskInfoSize::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, sizeFields());
}

std::optional<KioskInfoSize> KioskInfoSize::fromFastJson(const FastJsonValue &value)
{
    // An empty result means that the fast path did not settle the record, not that the record is
    // empty or wrong; fromJson then has to read the same text.
    return json::readRecordFast(value, sizeFields());
}

void KioskInfoSize::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, sizeFields());
}

KioskInfo KioskInfo::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, infoFields());
}

std::optional<KioskInfo> KioskInfo::fromFastJson(const FastJsonValue &value)
{
    return json::readRecordFast(value, infoFields());
}

void KioskInfo::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, infoFields());
}

KioskFilesetDependency KioskFilesetDependency::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, dependencyFields());
}

std::optional<KioskFilesetDependency> KioskFilesetDependency::fromFastJson(const FastJsonValue &value)
{
    return json::readRecordFast(value, dependencyFields());
}

void KioskFilesetDependency::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, dependencyFields());
}

KioskFileset KioskFileset::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, filesetFields());
}

std::optional<KioskFileset> KioskFileset::fromFastJson(const FastJsonValue &value)
{
    // Reading a fileset this way also takes in its nested info and dependencies, which is why
    // those types have a fromFastJson of their own.
    return json::readRecordFast(value, filesetFields());
}

void KioskFileset::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, filesetFields());
}
