import QtQuick
import Kiosk

// A box with a border on all sides (rounded corners of 8) or on the listed
// sides only ("left", "top", "right", "bottom"; square corners).
Item {
    id: box

    required property KioskAppState appState
    property color backgroundColor: "transparent"
    property var sides: []
    property color borderColor: highlighted ? Qt.rgba(appState.theme.primary.r, appState.theme.primary.g, appState.theme.primary.b, 0.2) : appState.theme.tertiary
    property bool highlighted: false
    property int borderWidth: 1
    default property alias content: inner.data

    Rectangle {
        anchors.fill: parent
        color: box.backgroundColor
        radius: box.sides.length === 0 ? 8 : 0
        border.width: box.sides.length === 0 ? box.borderWidth : 0
        border.color: box.borderColor
    }
    Rectangle { visible: box.sides.indexOf("top") >= 0; color: box.borderColor; height: box.borderWidth; anchors { left: parent.left; right: parent.right; top: parent.top } }
    Rectangle { visible: box.sides.indexOf("bottom") >= 0; color: box.borderColor; height: box.borderWidth; anchors { left: parent.left; right: parent.right; bottom: parent.bottom } }
    Rectangle { visible: box.sides.indexOf("left") >= 0; color: box.borderColor; width: box.borderWidth; anchors { top: parent.top; bottom: parent.bottom; left: parent.left } }
    Rectangle { visible: box.sides.indexOf("right") >= 0; color: box.borderColor; width: box.borderWidth; anchors { top: parent.top; bottom: parent.bottom; right: parent.right } }
    Item { id: inner; anchors.fill: parent }
}
