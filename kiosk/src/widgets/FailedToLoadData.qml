import QtQuick
import Kiosk

// The panel shown where data failed to load.
Column {
    id: root

    required property KioskAppState appState
    property bool clientConnectionFailed: false

    objectName: "failedToLoadData"
    spacing: 8

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48; height: 48
        sourceSize: Qt.size(48, 48)
        source: "image://icon/data--error?color=" + encodeURIComponent(root.appState.theme.secondary)
    }
    Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTranslate("Kiosk", "Failed to load data")
        color: root.appState.theme.onBackground
        font.family: root.appState.theme.fontFamily
        font.pixelSize: 20
        font.weight: 600
    }
    Text {
        textFormat: Text.PlainText
        visible: !root.clientConnectionFailed
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("Kiosk", "Connection to the server failed.") + "\n"
              + qsTranslate("Kiosk", "Please check your internet connection or contact your admin.")
        color: root.appState.theme.onBackground
        font.family: root.appState.theme.fontFamily
        font.pixelSize: root.appState.theme.bodyMedium
    }
}
