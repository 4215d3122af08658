/*
 * Declares the outgoing requests as plain value types that fill in their own defaults, compare
 * member by member and write themselves to a JsonTextWriter. The install, uninstall and reinstall
 * requests inherit their content and writer from one base, so they differ in type alone.
 * JsonTextWriter and GeolocationError reach this header through kiosk_fileset.h, so trimming the
 * includes there can break it.
 */
#pragma once

#include "zpcld/records/kiosk_fileset.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Records the kiosk sends to the daemon. Each reader exists because the
// envelope reads every payload key, whatever its direction.

// The logged-in user name; with hasLoggedOut true, the restart request.
struct FilesetRequest {
    QString loggedInUserName;
    bool hasLoggedOut = false;

    static FilesetRequest fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const FilesetRequest &, const FilesetRequest &) = default;
};

// "filesets" holds exactly one fileset as last received from the daemon.
struct FilesetsRequest {
    QList<KioskFileset> filesets;

    static FilesetsRequest fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const FilesetsRequest &, const FilesetsRequest &) = default;
};

// Neither this type nor its two siblings below adds a member, and the JSON they write is identical
// for the same filesets. The inherited operator== takes the base type, so an install and an
// uninstall request with equal lists compare equal.
struct InstallRequest : FilesetsRequest {
    // The braces initialise the base subobject, which works because the type is an aggregate;
    // declaring a constructor would break this line.
    static InstallRequest fromJson(const QJsonObject &object) { return {FilesetsRequest::fromJson(object)}; }
};
struct UninstallRequest : FilesetsRequest {
    static UninstallRequest fromJson(const QJsonObject &object) { return {FilesetsRequest::fromJson(object)}; }
};
struct ReinstallRequest : FilesetsRequest {
    static ReinstallRequest fromJson(const QJsonObject &object) { return {FilesetsRequest::fromJson(object)}; }
};

struct GetUserNotificationsRequest {
    qint64 requestId = 0;
    QString username;

    void write(JsonTextWriter &writer) const;
    friend bool operator==(const GetUserNotificationsRequest &, const GetUserNotificationsRequest &) = default;
};

// Carries no requestId, unlike the notification, status and HTTP requests around it, so the record
// itself holds nothing to match an answer by.
struct AckUserNotificationRequest {
    QString username;
    qint64 messageId = 0;

    void write(JsonTextWriter &writer) const;
    friend bool operator==(const AckUserNotificationRequest &, const AckUserNotificationRequest &) = default;
};

struct ClientStatusRequest {
    qint64 requestId = 0;

    void write(JsonTextWriter &writer) const;
    friend bool operator==(const ClientStatusRequest &, const ClientStatusRequest &) = default;
};

struct HttpGetRequest {
    qint64 requestId = 0;
    QString kind;

    static HttpGetRequest fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    friend bool operator==(const HttpGetRequest &, const HttpGetRequest &) = default;
};

// The position reply; every member but the error code may be null.
struct GeolocationResponse {
    // noError is 3, not 0, so a default-constructed reply reports success, and zeroing this field
    // would turn it into permissionsError.
    GeolocationError error = GeolocationError::noError;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> altitude;
    std::optional<qint64> timestamp;
    std::optional<double> horizontalAccuracy;
    std::optional<double> verticalAccuracy;

    static GeolocationResponse fromJson(const QJsonObject &object);
    void write(JsonTextWriter &writer) const;
    QByteArray toJson() const;
    friend bool operator==(const GeolocationResponse &, const GeolocationResponse &) = default;
};
