import QtQuick
import Kiosk

// The top bar's "Back" text button with a back arrow, 120 pixels wide.
Item {
    id: button

    required property KioskAppState appState
    signal clicked()

    objectName: "backButton"
    width: 120
    height: 40

    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 16
        spacing: 8
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 20; height: 20
            sourceSize: Qt.size(20, 20)
            source: "image://icon/arrow--left?color=" + encodeURIComponent(button.appState.theme.primary)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: qsTranslate("Kiosk", "Back")
            font.family: button.appState.theme.fontFamily
            font.pixelSize: button.appState.theme.bodyLarge
            font.bold: true
            color: button.appState.theme.primary
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
