/*
 * Reads and writes the envelope around each daemon message. Reading checks the type first and then
 * tries each payload key it knows, whatever the type says; writing puts out a fixed set of keys.
 * The two sets differ, as some kinds are only received and others only sent, so a wrapper that is
 * read and written again may lose payloads.
 */
#include "zpcld/records/msg_wrapper.h"

#include "json/json_reader.h"

namespace {

// R needs a static fromJson that takes a QJsonObject. An exception thrown there passes through and
// ends the reading of the whole message.
template <typename R>
std::optional<R> readSlot(const QJsonObject &object, const char *key)
{
    if (const auto payload = json::optionalObject(object, key)) {
        return R::fromJson(*payload);
    }
    return std::nullopt;
}

template <typename R>
void writeSlot(JsonTextWriter &writer, const char *key, const std::optional<R> &payload)
{
    // The key is written before the test, so an empty slot still shows up as null instead of
    // vanishing from the object.
    writer.key(key);
    if (payload) {
        payload->write(writer);
    } else {
        writer.null();
    }
}

} // namespace

MsgWrapper MsgWrapper::fromJson(const QJsonObject &object)
{
    const QJsonValue type = object.value(QLatin1String("msgType"));
    // QJsonObject::value gives an undefined value for a missing key, so this one test catches both
    // a missing and a mistyped "msgType".
    if (!type.isString()) {
        json::throwWrongKind("msgType", "a string");
    }
    MsgWrapper wrapper;
    wrapper.msgType = msgTypeFromString(type.toString());
    wrapper.controllerState = readSlot<ControllerState>(object, "controllerState");
    wrapper.geoLocationResp = readSlot<GeolocationResponse>(object, "geoLocationResp");
    wrapper.filesetReq = readSlot<FilesetRequest>(object, "filesetReq");
    wrapper.uninstallReq = readSlot<UninstallRequest>(object, "uninstallReq");
    wrapper.installReq = readSlot<InstallRequest>(object, "installReq");
    wrapper.reinstallReq = readSlot<ReinstallRequest>(object, "reinstallReq");
    wrapper.getUserNotificationsResp = readSlot<GetUserNotificationsResponse>(object, "getUserNotificationsResp");
    wrapper.clientStatusResp = readSlot<ClientStatusResponse>(object, "clientStatusResp");
    wrapper.httpGetReq = readSlot<HttpGetRequest>(object, "httpGetReq");
    wrapper.httpGetResp = readSlot<HttpGetResponse>(object, "httpGetResp");
    wrapper.startTvSessionReq = readSlot<StartTvSessionRequest>(object, "startTvSessionReq");
    // The wrapper has no slot for this payload, so the result is dropped. The call still matters:
    // a payload that cannot be read fails here like any other.
    readSlot<NewUserNotifications>(object, "newUserNotifications");
    return wrapper;
}

// Writes "msgType" and ten slots. The slots getUserNotificationsResp, clientStatusResp,
// httpGetResp and startTvSessionReq are never written, even when filled.
QByteArray MsgWrapper::toJson() const
{
    JsonTextWriter writer;
    writer.beginObject();
    writer.member("msgType", msgTypeToString(msgType).value_or(QString()));
    writeSlot(writer, "controllerState", controllerState);
    writeSlot(writer, "geoLocationResp", geoLocationResp);
    writeSlot(writer, "filesetReq", filesetReq);
    writeSlot(writer, "uninstallReq", uninstallReq);
    writeSlot(writer, "installReq", installReq);
    writeSlot(writer, "reinstallReq", reinstallReq);
    writeSlot(writer, "getUserNotificationsReq", getUserNotificationsReq);
    writeSlot(writer, "ackUserNotificationReq", ackUserNotificationReq);
    writeSlot(writer, "clientStatusReq", clientStatusReq);
    writeSlot(writer, "httpGetReq", httpGetReq);
    writer.endObject();
    return writer.text();
}
