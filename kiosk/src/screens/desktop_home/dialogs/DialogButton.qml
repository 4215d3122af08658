import QtQuick
import QtQuick.Controls
import Kiosk

// A dialog button: outlined (default) or filled in the primary colour.
Button {
    id: button

    required property KioskAppState appState
    property bool filled: false
    property color outlineColor: appState.theme.secondary
    // The primary colour as text on the outlined button's surface.
    readonly property color outlinedText: appState.theme.readableOn(appState.theme.primary, appState.theme.surface)

    implicitHeight: 36
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        color: button.filled ? button.appState.theme.onPrimary : button.outlinedText
        font.family: button.appState.theme.fontFamily
        font.pixelSize: button.appState.theme.bodyMedium
        font.weight: 500
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: button.filled ? button.appState.theme.primary : button.appState.theme.surface
        border.width: button.filled ? 0 : 1
        border.color: button.outlineColor
        Rectangle {
            // A veil of the text colour: darker on a light page, lighter on a dark one.
            readonly property color veil: button.appState.theme.onBackground
            anchors.fill: parent
            radius: 8
            color: button.down ? Qt.rgba(veil.r, veil.g, veil.b, 0.12) : button.hovered ? Qt.rgba(veil.r, veil.g, veil.b, 0.06) : "transparent"
        }
        FocusRing { appState: button.appState; shown: button.visualFocus }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
