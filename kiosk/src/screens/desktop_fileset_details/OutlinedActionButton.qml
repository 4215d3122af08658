import QtQuick
import QtQuick.Controls
import Kiosk

// An outlined top-bar button with an icon: "Reinstall", "Go to App Store".
AbstractButton {
    id: button

    required property KioskAppState appState
    property string iconName

    // The fill while hovered, and the primary colour made readable on the
    // button as drawn.
    readonly property color hoverFill: appState.theme.dark
        ? Qt.rgba(appState.theme.primary.r, appState.theme.primary.g, appState.theme.primary.b, 0.16)
        : Qt.lighter(appState.theme.primary, 1.9)
    readonly property color foreground: appState.theme.readableOn(
        appState.theme.primary, hovered ? Qt.tint(appState.theme.background, hoverFill) : appState.theme.background)

    implicitWidth: Math.max(120, row.implicitWidth + 32)
    implicitHeight: 32
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16; height: 16
                sourceSize: Qt.size(16, 16)
                source: "image://icon/" + button.iconName + "?color=" + encodeURIComponent(button.foreground)
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.family: button.appState.theme.fontFamily
                font.pixelSize: button.appState.theme.bodyMedium
                color: button.foreground
            }
        }
    }
    background: Rectangle {
        radius: button.appState.theme.buttonRadius
        color: button.hovered ? button.hoverFill : "transparent"
        border.color: button.appState.theme.primary
        FocusRing { appState: button.appState; shown: button.visualFocus }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
