import QtQuick
import QtQuick.Controls
import Kiosk

// A text, with an optional icon in front, that acts as a button or a link:
// click, Enter or Space activate it; a ring shows the keyboard focus.
AbstractButton {
    id: link

    required property KioskAppState appState
    property string iconName
    property int iconSize: 20
    // The primary colour, made readable on the page.
    property color color: appState.theme.primaryText
    // How far inside the link's edges the focus ring runs: a link flush
    // with the window's edge keeps its ring in view.
    property int focusRingInset: 0

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    font.family: appState.theme.fontFamily
    font.pixelSize: appState.theme.bodyMedium
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 8
        Image {
            visible: link.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: link.iconSize; height: link.iconSize
            sourceSize: Qt.size(link.iconSize, link.iconSize)
            source: visible ? "image://icon/" + link.iconName + "?color=" + encodeURIComponent(link.color) : ""
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: link.text
            textFormat: Text.PlainText
            font: link.font
            color: link.color
        }
    }
    background: Item {
        FocusRing { appState: link.appState; shown: link.visualFocus; radius: 4; anchors.margins: link.focusRingInset - 3 }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
