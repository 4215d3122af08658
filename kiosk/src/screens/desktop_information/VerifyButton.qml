import QtQuick
import Kiosk

// "Verify Device": asks the server to verify this device. Each new button
// starts at "Verify Device".
Rectangle {
    id: button

    required property KioskAppState appState
    required property ScreenServices services
    readonly property alias verifyState: verifyState

    objectName: "verifyButton"
    width: Math.max(188, label.implicitWidth + 32)
    height: 40
    radius: appState.theme.buttonRadius
    color: verifyState.enabled ? appState.theme.primary : appState.theme.disabledButton

    VerifyButtonState {
        id: verifyState
        services: button.services
    }

    Text {
        id: label
        objectName: "verifyButtonText"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: verifyState.text
        font.family: button.appState.theme.fontFamily
        font.pixelSize: button.appState.theme.bodyMedium
        font.bold: true
        color: verifyState.enabled ? button.appState.theme.onPrimary : button.appState.theme.disabledButtonText
    }
    MouseArea {
        anchors.fill: parent
        enabled: verifyState.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: verifyState.press()
    }
}
