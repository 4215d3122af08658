import QtQuick
import QtQuick.Controls
import Kiosk

// One action button: optional icon, label fitted to its width. A click on
// a disabled button is swallowed (it does not open the details).
AbstractButton {
    id: button

    required property KioskAppState appState
    property string iconName
    property color iconColor: appState.theme.onPrimary
    property color textColor: appState.theme.onPrimary
    property color backgroundColor: appState.theme.primary
    property color borderColor: "transparent"
    property bool compact: false
    // Whether the action can be taken; drawn from this flag rather than
    // "enabled", so that a button under a dialog keeps its look.
    property bool available: true
    property bool tabbable: true

    implicitWidth: compact ? 84 : 140
    implicitHeight: 32
    leftPadding: 4
    rightPadding: 4
    enabled: available
    focusPolicy: tabbable || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    contentItem: Row {
        spacing: 4
        Item { width: Math.max(0, (button.availableWidth - labelRow.width) / 2); height: 1 }
        Row {
            id: labelRow
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            Image {
                visible: button.iconName !== ""
                height: 16; width: 16
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(16, 16)
                source: visible ? "image://icon/" + button.iconName + "?color=" + encodeURIComponent(button.available ? button.iconColor : button.appState.theme.secondary) : ""
            }
            Text {
                textFormat: Text.PlainText
                text: button.text
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, button.availableWidth - (button.iconName !== "" ? 20 : 0))
                elide: Text.ElideRight
                color: button.available ? button.textColor : button.appState.theme.disabledButtonText
                font.family: button.appState.theme.fontFamily
                font.pixelSize: button.appState.theme.bodyMedium
                font.weight: 500
            }
        }
    }
    background: Rectangle {
        radius: 8
        color: button.available ? button.backgroundColor : button.appState.theme.disabledButton
        border.width: 1
        border.color: button.available ? button.borderColor : button.appState.theme.secondary
        Rectangle {
            // A veil of the text colour: darker on a light page, lighter on a dark one.
            readonly property color veil: button.appState.theme.onBackground
            anchors.fill: parent
            radius: 8
            color: button.down ? Qt.rgba(veil.r, veil.g, veil.b, 0.12) : button.hovered && button.enabled ? Qt.rgba(veil.r, veil.g, veil.b, 0.06) : "transparent"
        }
        FocusRing { appState: button.appState; shown: button.visualFocus }
    }
    HoverHandler { cursorShape: button.available ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
