import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kiosk

// The restart modal: the server's message, the deadline line, the running
// programs and "Start Installation"; while installing, the server's texts
// and the progress. All decisions are the state's.
Item {
    id: modal

    required property KioskAppState appState
    required property DesktopRebootModalState state
    readonly property bool ownBarrier: true
    // Enter must not restart the computer by accident: while the modal may
    // be closed, the close icon has the focus first.
    readonly property Item initialFocus: state.closable ? title.closeButton : startButton

    objectName: "desktopRebootModal"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTranslate("Kiosk", "A system restart is required")
    Keys.onEscapePressed: modal.state.requestClose()

    Rectangle {
        anchors.fill: parent
        color: "#80000000"
        MouseArea {
            objectName: "rebootModalBarrier"
            anchors.fill: parent
            onClicked: modal.state.requestClose()
        }
    }

    Rectangle {
        id: dialog
        objectName: "rebootModalDialog"
        width: 600
        height: content.implicitHeight + 48
        anchors.centerIn: parent
        radius: modal.appState.theme.dialogRadius
        color: modal.appState.theme.surface

        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            spacing: 16

            DialogTitle {
                id: title
                Layout.fillWidth: true
                appState: modal.appState
                icon: "reboot--hard"
                title: qsTranslate("Kiosk", "A system restart is required")
                closable: modal.state.closable
                closeName: "rebootModalClose"
                closeAction: () => modal.state.requestClose()
            }

            Text {
                objectName: "rebootModalMessage"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: modal.state.message
                color: modal.appState.theme.onBackground
                wrapMode: Text.WordWrap
                font.family: modal.appState.theme.fontFamily
                font.pixelSize: modal.appState.theme.bodyLarge
            }

            ColumnLayout {
                objectName: "rebootModalInstalling"
                Layout.fillWidth: true
                visible: modal.state.rebooting
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: modal.state.messageDetail
                    color: modal.appState.theme.onBackground
                    font.bold: true
                    wrapMode: Text.WordWrap
                    font.family: modal.appState.theme.fontFamily
                }
                Text {
                    objectName: "rebootModalStatusText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: modal.state.statusText
                    color: modal.appState.theme.onBackground
                    font.bold: true
                    wrapMode: Text.WordWrap
                    font.family: modal.appState.theme.fontFamily
                }
                ProgressBar {
                    objectName: "rebootModalProgress"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: modal.state.progress
                    indeterminate: modal.state.progress <= 0
                }
            }

            ColumnLayout {
                objectName: "rebootModalWaiting"
                Layout.fillWidth: true
                visible: !modal.state.rebooting
                spacing: 12
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTranslate("Kiosk", "Please save your work and exit all programs")
                    color: modal.appState.theme.onBackground
                    wrapMode: Text.WordWrap
                    font.family: modal.appState.theme.fontFamily
                    font.pixelSize: modal.appState.theme.bodyLarge
                }
                Text {
                    objectName: "rebootModalDeadline"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: modal.state.deadlineLine
                    color: modal.appState.theme.onBackground
                    wrapMode: Text.WordWrap
                    font.family: modal.appState.theme.fontFamily
                    font.pixelSize: modal.appState.theme.bodyLarge
                }
                RunningApplicationsList {
                    Layout.fillWidth: true
                    appState: modal.appState
                    model: modal.state.runningApplications
                }
                DialogButton {
                    id: startButton
                    objectName: "startInstallationButton"
                    Layout.alignment: Qt.AlignRight
                    appState: modal.appState
                    filled: true
                    text: qsTranslate("Kiosk", "Start Installation")
                    onClicked: modal.state.startReboot()
                }
            }
        }
    }
}
