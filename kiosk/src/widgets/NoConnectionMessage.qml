import QtQuick
import Kiosk

// The warning banner shown above a screen's content while the connection is
// incomplete. clientConnectionFailed: the kiosk's socket to the daemon is down.
// offlineText: shown instead while the screen shows the last catalogue.
Rectangle {
    id: banner

    required property KioskAppState appState
    property bool clientConnectionFailed: false
    property string offlineText: ""

    objectName: "noConnectionMessage"
    // An alert: screen readers announce it when it shows.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text
    implicitHeight: row.implicitHeight + 24
    radius: 8
    color: appState.theme.customColors.warningBackground
    border.color: appState.theme.customColors.warningBorder

    Row {
        id: row
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
        spacing: 8
        Image {
            width: 16; height: 16
            sourceSize: Qt.size(16, 16)
            anchors.verticalCenter: parent.verticalCenter
            source: "image://icon/warning--alt?color=" + encodeURIComponent(banner.appState.theme.customColors.warningAccent)
        }
        Text {
            id: message
            objectName: "noConnectionText"
            textFormat: Text.PlainText
            width: row.width - 24
            wrapMode: Text.WordWrap
            color: banner.appState.theme.onBackground
            font.family: banner.appState.theme.fontFamily
            font.pixelSize: banner.appState.theme.bodyMedium
            text: banner.offlineText !== "" ? banner.offlineText
                  : banner.clientConnectionFailed
                  ? qsTranslate("Kiosk", "Connection to the client failed. Please contact your admin.")
                  : qsTranslate("Kiosk", "Connection to the server failed. Please check your internet connection or contact your admin.")
        }
    }
}
