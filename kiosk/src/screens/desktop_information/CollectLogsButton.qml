import QtQuick
import QtQuick.Controls
import Kiosk

// "Collect logs": writes the helpdesk archive and shows its folder.
AbstractButton {
    id: button

    required property KioskAppState appState
    required property ScreenServices services
    property string clientVersion
    readonly property alias collectState: collectState

    objectName: "collectLogsButton"
    implicitWidth: Math.max(160, label.implicitWidth + 32)
    implicitHeight: 40
    enabled: !collectState.busy
    text: collectState.text
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    onClicked: collectState.press()

    CollectLogsButtonState {
        id: collectState
        services: button.services
        clientVersion: button.clientVersion
    }

    contentItem: Text {
        id: label
        objectName: "collectLogsButtonText"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: collectState.text
        font.family: button.appState.theme.fontFamily
        font.pixelSize: button.appState.theme.bodyMedium
        font.bold: true
        color: button.enabled ? button.appState.theme.primaryText : button.appState.theme.disabledButtonText
    }
    background: Rectangle {
        radius: button.appState.theme.buttonRadius
        color: "transparent"
        border.width: 1
        border.color: button.enabled ? button.appState.theme.primary : button.appState.theme.disabledButton
        FocusRing { appState: button.appState; shown: button.visualFocus }
    }
    HoverHandler { cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
