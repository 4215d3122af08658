import QtQuick
import QtQuick.Controls
import Kiosk

// Text cut with an ellipsis after maximumLines; hovering shows the full text
// as a tooltip, but only when the text was cut.
Item {
    id: root

    required property KioskAppState appState
    property string text
    property int maximumLines: 1
    property bool flexibleHeight: false
    property alias horizontalAlignment: label.horizontalAlignment
    property alias font: label.font
    property alias color: label.color
    readonly property bool overflowing: label.truncated

    implicitWidth: label.implicitWidth
    implicitHeight: flexibleHeight ? Math.min(label.implicitHeight, lineMetrics.height * maximumLines)
                                   : lineMetrics.height * maximumLines

    FontMetrics {
        id: lineMetrics
        font: label.font
    }

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.fill: parent
        text: root.text
        elide: Text.ElideRight
        wrapMode: root.maximumLines > 1 ? Text.Wrap : Text.NoWrap
        maximumLineCount: root.maximumLines
        color: root.appState.theme.onBackground
        font.family: root.appState.theme.fontFamily
        font.pixelSize: root.appState.theme.bodyMedium
    }

    HoverHandler { id: hover }

    TooltipWrapper {
        appState: root.appState
        text: root.text
        visible: root.overflowing && hover.hovered
        margins: 24
    }
}
