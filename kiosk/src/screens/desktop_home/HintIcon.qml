import QtQuick
import QtQuick.Controls
import Kiosk

// A 24-pixel hint icon with a tooltip.
Item {
    id: hint

    required property KioskAppState appState
    property string icon
    property color iconColor
    property string accessibleName
    property string toolTipText

    width: 24
    height: 24
    Accessible.role: Accessible.Graphic
    // The tooltip says what the icon means; the label names its kind.
    Accessible.name: toolTipText !== "" ? toolTipText : accessibleName
    Accessible.description: accessibleName

    Image {
        anchors.fill: parent
        sourceSize: Qt.size(24, 24)
        source: "image://icon/" + hint.icon + "?color=" + encodeURIComponent(hint.iconColor)
    }
    HoverHandler { id: hover }
    TooltipWrapper {
        appState: hint.appState
        text: hint.toolTipText
        visible: hover.hovered && hint.toolTipText !== ""
    }
}
