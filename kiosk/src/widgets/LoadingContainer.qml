import QtQuick
import Kiosk

// A rounded placeholder of a given size, in the surface colour.
Rectangle {
    required property KioskAppState appState

    radius: 4
    color: appState.theme.surface
}
