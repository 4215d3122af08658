import QtQuick
import Kiosk

// A shimmer moving over its content, from placeholderBase to placeholderHighlight.
Item {
    id: root

    required property KioskAppState appState
    default property alias content: inner.data

    Item { id: inner; anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 4
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: root.appState.theme.customColors.placeholderBase }
            GradientStop { id: mid; position: 0.5; color: root.appState.theme.customColors.placeholderHighlight }
            GradientStop { position: 1.0; color: root.appState.theme.customColors.placeholderBase }
        }
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            running: root.visible
            NumberAnimation { from: 1.0; to: 0.5; duration: 700 }
            NumberAnimation { from: 0.5; to: 1.0; duration: 700 }
        }
    }
}
