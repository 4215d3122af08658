import QtQuick
import Kiosk

// One window button of the caption bar. It takes part in the Tab order
// only while "tabbable" (no dialog or page covers the home screen).
Rectangle {
    id: button

    required property KioskAppState appState
    signal clicked()
    property color hoverColor: appState.theme.divider
    property bool tabbable: true
    readonly property bool hovered: hover.hovered

    width: 46
    height: parent ? parent.height : 32
    color: hover.hovered ? hoverColor : "transparent"
    activeFocusOnTab: tabbable

    HoverHandler { id: hover }
    TapHandler { onTapped: button.clicked() }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()
    Accessible.role: Accessible.Button
    Accessible.focusable: tabbable
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors { fill: parent; margins: 2 }
        color: "transparent"
        border.width: 2
        border.color: button.appState.theme.focusRing
        visible: button.activeFocus
    }
}
