/*
 * Maps message types to their wire texts and back through one shared table. Reading turns unmapped
 * text into unknown and logs it, so a new kind of message from the daemon does not stop the
 * reader.
 */
#include "zpcld/records/msg_type.h"

#include "diagnostics/logging/logging.h"

const EnumTable<MsgType> &msgTypeTable()
{
    // The value unknown has no row on purpose of the lookups below: msgTypeToString gives no text
    // for it. The last text, "startTvSessionRequest", differs from the key of its payload in
    // MsgWrapper, "startTvSessionReq".
    static const EnumTable<MsgType> table = {
        {QStringLiteral("controllerState"), MsgType::controllerState},
        {QStringLiteral("geoLocationReq"), MsgType::geoLocationReq},
        {QStringLiteral("geoLocationResp"), MsgType::geoLocationResp},
        {QStringLiteral("filesetReq"), MsgType::filesetReq},
        {QStringLiteral("uninstallReq"), MsgType::uninstallReq},
        {QStringLiteral("installReq"), MsgType::installReq},
        {QStringLiteral("reinstallReq"), MsgType::reinstallReq},
        {QStringLiteral("getUserNotificationsReq"), MsgType::getUserNotificationsReq},
        {QStringLiteral("getUserNotificationsResp"), MsgType::getUserNotificationsResp},
        {QStringLiteral("ackUserNotificationReq"), MsgType::ackUserNotificationReq},
        {QStringLiteral("newUserNotifications"), MsgType::newUserNotifications},
        {QStringLiteral("clientStatusReq"), MsgType::clientStatusReq},
        {QStringLiteral("clientStatusResp"), MsgType::clientStatusResp},
        {QStringLiteral("verifyReq"), MsgType::verifyReq},
        {QStringLiteral("verifyResp"), MsgType::verifyResp},
        {QStringLiteral("httpGetReq"), MsgType::httpGetReq},
        {QStringLiteral("httpGetResp"), MsgType::httpGetResp},
        {QStringLiteral("startTvSessionRequest"), MsgType::startTvSessionRequest},
    };
    return table;
}

MsgType msgTypeFromString(const QString &text)
{
    if (const auto type = mapLookup(msgTypeTable(), text)) {
        return *type;
    }
    getPrefixLogger(QStringLiteral("[ZPCLD] ")).w(QStringLiteral("Unmapped message type: ") + text);
    return MsgType::unknown;
}

std::optional<QString> msgTypeToString(MsgType type)
{
    // Searches the table by value, so each type should keep a single row; with two, the text sent
    // would depend on which one is found.
    return mapKeyOfValue(msgTypeTable(), type);
}

QString msgTypeText(MsgType type)
{
    // Every wire string is also the value's name.
    return QStringLiteral("MsgType.") + msgTypeToString(type).value_or(QStringLiteral("unknown"));
}
