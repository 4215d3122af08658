import QtQuick
import QtQuick.Controls
import Kiosk

// Shows the current transient message at the bottom of the screen.
Rectangle {
    id: bar

    required property KioskAppState appState
    required property SnackBarQueue snackBars

    objectName: "snackBar"
    visible: snackBars.showing
    width: Math.min(parent ? parent.width - 48 : 600, Math.max(360, message.implicitWidth + 64))
    height: Math.max(48, message.implicitHeight + 24)
    radius: 8
    color: snackBars.isError ? appState.theme.error : appState.theme.customColors.success
    // An alert: screen readers announce it when it shows and when its
    // text changes.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: snackBars.text

    Text {
        id: message
        objectName: "snackBarText"
        textFormat: Text.PlainText
        anchors { left: parent.left; leftMargin: 8 + 8; right: close.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: bar.snackBars.text
        color: bar.appState.theme.contrastingText(bar.color)
        wrapMode: Text.WordWrap
        font.family: bar.appState.theme.fontFamily
        font.pixelSize: bar.appState.theme.bodyMedium
    }
    IconButton {
        id: close
        objectName: "snackBarClose"
        appState: bar.appState
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        iconName: "close"
        iconColor: bar.appState.theme.contrastingText(bar.color)
        size: 20
        accessibleName: qsTranslate("Kiosk", "Close")
        onClicked: bar.snackBars.close()
    }
}
