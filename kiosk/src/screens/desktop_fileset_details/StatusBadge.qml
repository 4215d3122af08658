import QtQuick
import Kiosk

// One status badge: an icon and a text on a rounded background.
Rectangle {
    id: badge

    required property KioskAppState appState
    property string kind
    property string icon
    property string text

    // The kind's colour, made readable on the badge.
    readonly property color foreground: appState.theme.readableOn(
        kind === "problem" ? appState.theme.error
        : kind === "dependency" ? appState.theme.secondary
        : kind === "installed" ? appState.theme.customColors.success
        : appState.theme.primary,
        color)
    objectName: "statusBadge-" + kind
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    radius: 16
    color: kind === "problem" ? appState.theme.customColors.errorBackground
         : kind === "installed" ? appState.theme.customColors.successBackground
         : kind === "dependency" ? appState.theme.surface
         : appState.theme.customColors.neutralBackground
    border.color: kind === "dependency" ? appState.theme.customColors.neutralBorder : "transparent"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 16; height: 16
            sourceSize: Qt.size(16, 16)
            source: "image://icon/" + badge.icon + "?color=" + encodeURIComponent(badge.foreground)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            color: badge.foreground
            font.family: badge.appState.theme.fontFamily
            font.pixelSize: badge.appState.theme.bodyMedium
        }
    }
}
