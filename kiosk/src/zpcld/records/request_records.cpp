/*
 * Maps the request records to and from JSON with one field table per record, each a function-local
 * static built on first use. A record's write passes its table to json::writeRecord, and where a
 * fromJson exists it hands the same table to json::readRecord, so key names are kept in one place.
 * Two fields, the list of filesets to modify and the geolocation error, carry their own read and
 * write lambdas because a plain member mapping does not fit them.
 */
#include "zpcld/records/request_records.h"

#include "json/json_field.h"

namespace {

// Read only to check its kind; always written as an empty list.
JsonField<FilesetRequest> filesetsToModify()
{
    // FilesetRequest has no member for this list, so the entries of a received list are dropped,
    // and reading then writing a record turns a filled list into [].
    return {"filesets_to_modify", [](FilesetRequest &, const QJsonObject &object) {
                json::arrayOrEmpty(object, "filesets_to_modify");
            },
            [](const FilesetRequest &, JsonTextWriter &writer) {
                writer.key("filesets_to_modify");
                writer.beginArray();
                writer.endArray();
            }};
}

const JsonFields<FilesetRequest> &filesetRequestFields()
{
    // The trailing false matches the member's own initialiser in the header; keep the two equal,
    // so that a record read from JSON and one built in code start from the same value.
    static const JsonFields<FilesetRequest> fields{
        field::text("logged_in_user_name", &FilesetRequest::loggedInUserName),
        field::boolean("has_logged_out", &FilesetRequest::hasLoggedOut, false),
        filesetsToModify(),
    };
    return fields;
}

const JsonFields<FilesetsRequest> &filesetsRequestFields()
{
    // The install, uninstall and reinstall requests share this table through their base class, so
    // a change here alters the JSON of all three.
    static const JsonFields<FilesetsRequest> fields{
        field::list("filesets", &FilesetsRequest::filesets),
    };
    return fields;
}

const JsonFields<GetUserNotificationsRequest> &getUserNotificationsFields()
{
    using R = GetUserNotificationsRequest;
    static const JsonFields<R> fields{
        field::integer("requestId", &R::requestId, 0),
        field::text("username", &R::username),
    };
    return fields;
}

const JsonFields<AckUserNotificationRequest> &ackUserNotificationFields()
{
    using R = AckUserNotificationRequest;
    static const JsonFields<R> fields{
        field::text("username", &R::username),
        field::integer("messageId", &R::messageId, 0),
    };
    return fields;
}

const JsonFields<ClientStatusRequest> &clientStatusFields()
{
    static const JsonFields<ClientStatusRequest> fields{
        field::integer("requestId", &ClientStatusRequest::requestId, 0),
    };
    return fields;
}

const JsonFields<HttpGetRequest> &httpGetFields()
{
    static const JsonFields<HttpGetRequest> fields{
        field::integer("requestId", &HttpGetRequest::requestId, 0),
        field::text("kind", &HttpGetRequest::kind),
    };
    return fields;
}

// The error code; an absent one reads as 3, which maps to no error.
JsonField<GeolocationResponse> geolocationError()
{
    // The code passes through codeToError on the way in, so a number its table lacks becomes
    // noError and is written back as 3, not as the number received.
    return {"error", [](GeolocationResponse &response, const QJsonObject &object) {
                response.error = codeToError(json::intOr(object, "error", 3));
            },
            [](const GeolocationResponse &response, JsonTextWriter &writer) {
                // The enumerator's numeric value goes out as it is, for example closedError as 1,
                // so renumbering GeolocationError would change the wire format.
                writer.member("error", qint64(response.error));
            }};
}

const JsonFields<GeolocationResponse> &geolocationFields()
{
    using G = GeolocationResponse;
    // The members behind these fields are std::optional, which keeps an unset coordinate distinct
    // from 0.0, itself a valid latitude and longitude.
    static const JsonFields<G> fields{
        geolocationError(),
        field::number("latitude", &G::latitude),
        field::number("longitude", &G::longitude),
        field::number("altitude", &G::altitude),
        field::integer("timestamp", &G::timestamp),
        field::number("horizontalAccuracy", &G::horizontalAccuracy),
        field::number("verticalAccuracy", &G::verticalAccuracy),
    };
    return fields;
}

} // namespace

FilesetRequest FilesetRequest::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, filesetRequestFields());
}

void FilesetRequest::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, filesetRequestFields());
}

FilesetsRequest FilesetsRequest::fromJson(const QJsonObject &object)
{
    // Also the reader behind the three derived requests, whose own fromJson wraps the result of
    // this one.
    return json::readRecord(object, filesetsRequestFields());
}

void FilesetsRequest::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, filesetsRequestFields());
}

void GetUserNotificationsRequest::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, getUserNotificationsFields());
}

void AckUserNotificationRequest::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, ackUserNotificationFields());
}

void ClientStatusRequest::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, clientStatusFields());
}

HttpGetRequest HttpGetRequest::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, httpGetFields());
}

void HttpGetRequest::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, httpGetFields());
}

GeolocationResponse GeolocationResponse::fromJson(const QJsonObject &object)
{
    return json::readRecord(object, geolocationFields());
}

void GeolocationResponse::write(JsonTextWriter &writer) const
{
    json::writeRecord(writer, *this, geolocationFields());
}

QByteArray GeolocationResponse::toJson() const
{
    // There is no beginObject or endObject call here because json::writeRecord produces the whole
    // object, whereas json::writeMembers, which RebootStatus uses, leaves the braces to its
    // caller.
    JsonTextWriter writer;
    write(writer);
    return writer.text();
}
