/*
 * Holds the records that describe one fileset: its identity and status, what the kiosk shows about
 * it, and the filesets it depends on. Optional members keep "not sent" apart from a real 0, false
 * or empty text, while plain members carry a default that stands for a missing value. Each type
 * reads itself from either of two JSON forms and writes itself to a text writer. Equality compares
 * every member, so a change in progress alone makes two filesets differ.
 */
#pragma once

#include "json/fast_json_value.h"
#include "json/json_text_writer.h"
#include "json/utf8_text.h"
#include "zpcld/records/protocol_enums.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The size as a number and as ready text; nothing here derives one from the other, so code that
// changes one must set the other too.
struct KioskInfoSize {
    qint64 value = 0;
    QString displayValue;

    static KioskInfoSize fromJson(const QJsonObject &object);
    static std::optional<KioskInfoSize> fromFastJson(const FastJsonValue &value);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const KioskInfoSize &, const KioskInfoSize &) = default;
};

struct KioskInfo {
    // Empty when no category was given, whereas a KioskCategory marks a missing id with -1.
    std::optional<qint64> categoryId;
    std::optional<QString> title;
    std::optional<Utf8Text> iconData; // an image URL or Base64 image data
    std::optional<QString> description;
    std::optional<double> rating;
    std::optional<QString> itunesStoreUrl;
    std::optional<KioskInfoFilesetType> filesetType;
    std::optional<qint64> mdmIconId;
    std::optional<QString> publisher;
    std::optional<QString> releaseDate;
    std::optional<QString> version;
    std::optional<KioskInfoSize> size;

    static KioskInfo fromJson(const QJsonObject &object);
    static std::optional<KioskInfo> fromFastJson(const FastJsonValue &value);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const KioskInfo &, const KioskInfo &) = default;
};

// Points at another fileset by its revision; the fileset's own id comes along only when it was
// sent.
struct KioskFilesetDependency {
    qint64 filesetRevisionId = -1;
    qint64 version = 0;
    std::optional<qint64> filesetId;

    static KioskFilesetDependency fromJson(const QJsonObject &object);
    static std::optional<KioskFilesetDependency> fromFastJson(const FastJsonValue &value);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const KioskFilesetDependency &, const KioskFilesetDependency &) = default;
};

// One fileset as the daemon reports it; sent back unchanged in requests.
// fromFastJson reads the same record as fromJson from a FastJsonParser
// value, or gives none when it leaves the text to fromJson.
struct KioskFileset {
    // The two ids start at -1, so a record that was never filled in can be told from one with id
    // 0.
    qint64 filesetId = -1;
    qint64 filesetRevisionId = -1;
    KioskFilesetStatus status = KioskFilesetStatus::invalid;
    std::optional<qint64> statusTime;
    std::optional<double> progress;
    std::optional<qint64> version;
    std::optional<qint64> downloadCount;
    std::optional<bool> package;
    std::optional<bool> update;
    std::optional<bool> updateAvailable;
    std::optional<bool> isVpp;
    // Always present, but each of its members may still be empty, so test the member and not the
    // record.
    KioskInfo kioskInfo;
    std::optional<QString> errorMessage;
    std::optional<bool> packageUninstallable;
    std::optional<KioskFilesetInstallability> installability;
    std::optional<KioskFilesetInstallability> uninstallability;
    std::optional<KioskFilesetInstallability> reinstallability;
    std::optional<KioskFilesetRebootMode> rebootMode;
    QList<KioskFilesetDependency> dependencies;
    std::optional<bool> dependentFilesetInstalled;
    // This default is also what unknown text is mapped to.
    LicenseAssignmentType licenseAssignment = LicenseAssignmentType::assignLicenseToUser;
    // An integer in memory, though its row in the field table is a decimal text one.
    std::optional<qint64> rebootDeadlineDate;
    std::optional<qint64> triggerAssociationId;
    std::optional<qint64> distance;

    static KioskFileset fromJson(const QJsonObject &object);
    static std::optional<KioskFileset> fromFastJson(const FastJsonValue &value);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const KioskFileset &, const KioskFileset &) = default;
};
