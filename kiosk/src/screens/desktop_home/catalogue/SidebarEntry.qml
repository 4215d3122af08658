import QtQuick
import QtQuick.Controls
import Kiosk

// An entry at the bottom of the sidebar, with a top border.
AbstractButton {
    id: entry

    required property KioskAppState appState
    property string iconName
    property string accessibleName: text

    signal activated()

    width: parent ? parent.width : 256
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    onClicked: activated()

    background: Rectangle {
        color: entry.down ? Qt.rgba(entry.appState.theme.primary.r, entry.appState.theme.primary.g, entry.appState.theme.primary.b, 0.12)
             : entry.hovered ? Qt.rgba(entry.appState.theme.primary.r, entry.appState.theme.primary.g, entry.appState.theme.primary.b, 0.04)
             : "transparent"
        border.width: entry.visualFocus ? 2 : 0
        border.color: entry.appState.theme.primaryText
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: entry.appState.theme.divider }
    }
    contentItem: Row {
        leftPadding: 16
        spacing: 8
        Image {
            width: 24; height: 24
            anchors.verticalCenter: parent.verticalCenter
            sourceSize: Qt.size(24, 24)
            source: "image://icon/" + entry.iconName + "?color=" + encodeURIComponent(entry.appState.theme.primaryText)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            color: entry.appState.theme.onBackground
            font.family: entry.appState.theme.fontFamily
            font.pixelSize: entry.appState.theme.bodyMedium
            font.weight: 500
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
