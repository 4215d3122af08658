#pragma once

#include "zpcld/records/kiosk_fileset.h"
#include "zpcld/records/reboot_status.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct KioskCategory {
    qint64 id = -1;
    qint64 parentId = -1; // 0 marks a top-level category
    QString name;
    std::optional<QString> iconData;
    std::optional<QString> description;

    static KioskCategory fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const KioskCategory &, const KioskCategory &) = default;
};

struct KioskCategoryResponse {
    QList<KioskCategory> categories;

    static KioskCategoryResponse fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const KioskCategoryResponse &, const KioskCategoryResponse &) = default;
};

struct ModelProfile {
    QString profileId;
    qint64 fsId = -1;
    qint64 version = 0;
    std::optional<bool> reinstall;
    std::optional<qint64> forceReinstallCount;

    static ModelProfile fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const ModelProfile &, const ModelProfile &) = default;
};

// Server settings the daemon reports; kept, never used. Its writer leaves
// "sharedSecret" out: that credential never reaches a log line.
struct DjangoServerData {
    std::optional<QString> host;
    std::optional<qint64> serverSslPort;
    std::optional<QString> sharedSecret;
    std::optional<bool> enableServer;
    std::optional<QString> uuid;
    std::optional<QString> userData;
    std::optional<QString> machineId;

    static DjangoServerData fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const DjangoServerData &, const DjangoServerData &) = default;
};

// The daemon's whole state, pushed after connecting and after every change.
struct ControllerState {
    QList<KioskFileset> fileset;
    RebootStatus rebootStatus;
    std::optional<KioskCategoryResponse> categoryResponse;
    std::optional<QString> itunesVppUrl;
    std::optional<bool> allowUserDataCollection;
    QList<ModelProfile> profiles;
    std::optional<bool> connected;
    std::optional<DjangoServerData> inventorySettings;
    std::optional<DjangoServerData> mdmSettings;
    std::optional<QString> vppOrganizationName;
    std::optional<bool> ignoreProfilesInfo;
    std::optional<bool> lockedStatus;
    std::optional<bool> enrolled;
    std::optional<QString> deviceId;
    std::optional<TrackingState> trackingState;

    static ControllerState fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    // The JSON text for the log: "sharedSecret" members are left out.
    QByteArray toJson() const;
    friend bool operator==(const ControllerState &, const ControllerState &) = default;
};

// Whether the device counts as enrolled: until a controller state has
// arrived (null) it does; after that only when the state says so, as a
// state without "enrolled" does not.
bool countsAsEnrolled(const ControllerState *state);
inline bool countsAsEnrolled(const std::optional<ControllerState> &state)
{
    return countsAsEnrolled(state ? &*state : nullptr);
}

