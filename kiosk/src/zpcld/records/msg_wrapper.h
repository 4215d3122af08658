#pragma once

#include "zpcld/records/controller_state.h"
#include "zpcld/records/msg_type.h"
#include "zpcld/records/request_records.h"
#include "zpcld/records/response_records.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>

// The envelope of every message on the daemon socket: the type and at most
// one payload, each payload kind in a slot of its own.
struct MsgWrapper {
    MsgType msgType = MsgType::unknown;
    std::optional<ControllerState> controllerState;
    std::optional<GeolocationResponse> geoLocationResp;
    std::optional<FilesetRequest> filesetReq;
    std::optional<UninstallRequest> uninstallReq;
    std::optional<InstallRequest> installReq;
    std::optional<ReinstallRequest> reinstallReq;
    std::optional<GetUserNotificationsRequest> getUserNotificationsReq;
    std::optional<GetUserNotificationsResponse> getUserNotificationsResp;
    std::optional<AckUserNotificationRequest> ackUserNotificationReq;
    std::optional<ClientStatusRequest> clientStatusReq;
    std::optional<ClientStatusResponse> clientStatusResp;
    std::optional<HttpGetRequest> httpGetReq;
    std::optional<HttpGetResponse> httpGetResp;
    std::optional<StartTvSessionRequest> startTvSessionReq;

    // Fails with ServerApiInvalidDataException when "msgType" is missing or not a string, or
    // when a payload key holds a value its record cannot be read from.
    static MsgWrapper fromJson(const QJsonObject &object);

    // All eleven keys the daemon expects, empty slots as null.
    QByteArray toJson() const;
};
