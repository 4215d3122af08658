import QtQuick
import QtQuick.Controls
import Kiosk

// A focusable icon that acts like a button (click, Enter, Space).
AbstractButton {
    id: button

    required property KioskAppState appState
    property string iconName
    property color iconColor: appState.theme.secondary
    property int size: 24
    property string accessibleName: iconName
    property string toolTipText

    implicitWidth: size
    implicitHeight: size
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Image {
        sourceSize: Qt.size(button.size, button.size)
        source: "image://icon/" + button.iconName + "?color=" + encodeURIComponent(button.iconColor)
    }
    background: Rectangle {
        radius: 4
        // A faint veil of the text colour: darker on a light page, lighter
        // on a dark one.
        readonly property color veil: button.appState.theme.onBackground
        color: button.hovered ? Qt.rgba(veil.r, veil.g, veil.b, 0.06) : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: button.appState.theme.primaryText
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TooltipWrapper {
        appState: button.appState
        text: button.toolTipText
        visible: button.toolTipText !== "" && button.hovered
    }
}
