#pragma once

#include "json/enum_table.h"

#include <QString>

#include <optional>

enum class MsgType {
    controllerState,
    geoLocationReq,
    geoLocationResp,
    filesetReq,
    uninstallReq,
    installReq,
    reinstallReq,
    getUserNotificationsReq,
    getUserNotificationsResp,
    ackUserNotificationReq,
    newUserNotifications,
    clientStatusReq,
    clientStatusResp,
    verifyReq,
    verifyResp,
    httpGetReq,
    httpGetResp,
    startTvSessionRequest,
    unknown,
};

const EnumTable<MsgType> &msgTypeTable();

// Never fails: a string missing from the table logs a WARNING and gives unknown.
MsgType msgTypeFromString(const QString &text);
std::optional<QString> msgTypeToString(MsgType type);

// "MsgType.controllerState"
QString msgTypeText(MsgType type);
