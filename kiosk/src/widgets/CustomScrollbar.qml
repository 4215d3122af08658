import QtQuick
import QtQuick.Controls

// The kiosk's scrollbar: 8 thick, round thumb, fading out 600 ms after the
// last activity. Reports its dragging, hovering and scrolling.
ScrollBar {
    id: bar

    property color thumbColor: "#161616"
    property bool dragging: pressed
    property bool hovering: hovered

    signal activityChanged(bool dragging, bool hovering, bool scrolling)

    policy: ScrollBar.AsNeeded
    minimumSize: 0.05
    padding: 2
    hoverEnabled: true
    contentItem: Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        radius: 20
        color: Qt.rgba(bar.thumbColor.r, bar.thumbColor.g, bar.thumbColor.b, bar.pressed ? 0.6 : bar.hovered ? 0.5 : 0.1)
        opacity: bar.active || bar.hovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }
    onPressedChanged: activityChanged(pressed, hovered, active)
    onHoveredChanged: activityChanged(pressed, hovered, active)
    onActiveChanged: activityChanged(pressed, hovered, active)
}
