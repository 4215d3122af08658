/*
 * Reads and writes the small request and response records that travel as JSON objects. Each write
 * gives a whole object with its own braces, so it can stand alone, as in
 * GeolocationResponse::toJson, or be an array element, as KioskFileset is in FilesetsRequest.
 * Members missing on reading get a fallback or stay empty, and the empty optional ones are written
 * as null.
 */
#include "api/desktop/request_records.h"

#include "api/desktop/json_reader.h"

FilesetRequest FilesetRequest::fromJson(const QJsonObject &object)
{
    FilesetRequest request;
    request.loggedInUserName = json::stringOr(object, "logged_in_user_name");
    // A missing flag counts as false and is then written as false, not as null.
    request.hasLoggedOut = json::optionalBool(object, "has_logged_out").value_or(false);
    json::arrayOrEmpty(object, "filesets_to_modify");
    return request;
}

void FilesetRequest::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("logged_in_user_name", loggedInUserName);
    writer.member("has_logged_out", hasLoggedOut);
    // Written as an empty array in any case: entries that were read are not kept in the record, so
    // reading and writing a request does not bring them back.
    writer.key("filesets_to_modify");
    writer.beginArray();
    writer.endArray();
    writer.endObject();
}

FilesetsRequest FilesetsRequest::fromJson(const QJsonObject &object)
{
    return {json::objectList(object, "filesets", &KioskFileset::fromJson)};
}

void FilesetsRequest::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    // Without filesets the text is {"filesets":[]}, so the key is there in any case.
    writer.key("filesets");
    writer.beginArray();
    for (const auto &fileset : filesets) {
        fileset.write(writer);
    }
    writer.endArray();
    writer.endObject();
}

void GetUserNotificationsRequest::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("requestId", requestId);
    writer.member("username", username);
    writer.endObject();
}

void AckUserNotificationRequest::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("username", username);
    writer.member("messageId", messageId);
    writer.endObject();
}

void ClientStatusRequest::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("requestId", requestId);
    writer.endObject();
}

HttpGetRequest HttpGetRequest::fromJson(const QJsonObject &object)
{
    HttpGetRequest request;
    request.requestId = json::intOr(object, "requestId", 0);
    request.kind = json::stringOr(object, "kind");
    return request;
}

void HttpGetRequest::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.member("requestId", requestId);
    writer.member("kind", kind);
    writer.endObject();
}

GeolocationResponse GeolocationResponse::fromJson(const QJsonObject &object)
{
    GeolocationResponse response;
    // A missing error is handled as code 3. The number goes through codeToError, so the record
    // holds the enum, not the raw code.
    response.error = codeToError(json::intOr(object, "error", 3));
    response.latitude = json::optionalNumber(object, "latitude");
    response.longitude = json::optionalNumber(object, "longitude");
    response.altitude = json::optionalNumber(object, "altitude");
    response.timestamp = json::optionalInt(object, "timestamp");
    response.horizontalAccuracy = json::optionalNumber(object, "horizontalAccuracy");
    response.verticalAccuracy = json::optionalNumber(object, "verticalAccuracy");
    return response;
}

void GeolocationResponse::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    // The enum goes out as its number, the form that fromJson reads.
    writer.member("error", qint64(error));
    writer.member("latitude", latitude);
    writer.member("longitude", longitude);
    writer.member("altitude", altitude);
    writer.member("timestamp", timestamp);
    writer.member("horizontalAccuracy", horizontalAccuracy);
    writer.member("verticalAccuracy", verticalAccuracy);
    writer.endObject();
}

// The result has to be a value: text() returns a reference into the local writer, which is gone
// after the return.
QByteArray GeolocationResponse::toJson() const
{
    JsonTextWriter writer;
    write(writer);
    return writer.text();
}
