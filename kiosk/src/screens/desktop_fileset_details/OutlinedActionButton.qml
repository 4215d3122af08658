import QtQuick
import Kiosk

// An outlined top-bar button with an icon: "Reinstall", "Go to App Store".
Rectangle {
    id: button

    required property KioskAppState appState
    property string icon
    property string text
    signal clicked()

    implicitWidth: Math.max(120, row.implicitWidth + 32)
    implicitHeight: 32
    radius: appState.theme.buttonRadius
    color: mouse.containsMouse ? Qt.lighter(appState.theme.primary, 1.9) : "transparent"
    border.color: appState.theme.primary

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 16; height: 16
            sourceSize: Qt.size(16, 16)
            source: "image://icon/" + button.icon + "?color=" + encodeURIComponent(button.appState.theme.primary)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font.family: button.appState.theme.fontFamily
            font.pixelSize: button.appState.theme.bodyMedium
            color: button.appState.theme.primary
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
