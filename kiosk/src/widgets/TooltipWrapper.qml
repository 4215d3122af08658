import QtQuick
import QtQuick.Controls
import Kiosk

// A tooltip above its parent: dark background, corners of 4, small light text.
ToolTip {
    id: tip

    required property KioskAppState appState

    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8
    delay: 300
    y: -implicitHeight - 4
    contentItem: Text {
        textFormat: Text.PlainText
        text: tip.text
        color: tip.appState.theme.contrastingText(tip.appState.theme.customColors.tooltipBackground)
        wrapMode: Text.WordWrap
        font.family: tip.appState.theme.fontFamily
        font.pixelSize: tip.appState.theme.bodySmall
    }
    background: Rectangle {
        radius: 4
        color: tip.appState.theme.customColors.tooltipBackground
    }
}
