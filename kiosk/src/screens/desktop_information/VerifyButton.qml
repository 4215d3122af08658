import QtQuick
import QtQuick.Controls
import Kiosk

// "Verify Device": asks the server to verify this device. Each new button
// starts at "Verify Device".
AbstractButton {
    id: button

    required property KioskAppState appState
    required property ScreenServices services
    readonly property alias verifyState: verifyState

    objectName: "verifyButton"
    implicitWidth: Math.max(188, label.implicitWidth + 32)
    implicitHeight: 40
    enabled: verifyState.enabled
    text: verifyState.text
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    onClicked: verifyState.press()

    VerifyButtonState {
        id: verifyState
        services: button.services
    }

    contentItem: Text {
        textFormat: Text.PlainText
        id: label
        objectName: "verifyButtonText"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: verifyState.text
        font.family: button.appState.theme.fontFamily
        font.pixelSize: button.appState.theme.bodyMedium
        font.bold: true
        color: verifyState.enabled ? button.appState.theme.onPrimary : button.appState.theme.disabledButtonText
    }
    background: Rectangle {
        radius: button.appState.theme.buttonRadius
        color: verifyState.enabled ? button.appState.theme.primary : button.appState.theme.disabledButton
        FocusRing { appState: button.appState; shown: button.visualFocus }
    }
    HoverHandler { cursorShape: verifyState.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
