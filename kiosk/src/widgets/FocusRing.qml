import QtQuick
import Kiosk

// The keyboard focus ring: a 2-pixel frame just outside its parent, in one
// blue that stands out on the background and on any brand colour.
Rectangle {
    id: ring

    required property KioskAppState appState
    property bool shown: false

    anchors.fill: parent
    anchors.margins: -3
    radius: 10
    color: "transparent"
    border.width: 2
    border.color: ring.appState.theme.focusRing
    visible: shown
}
