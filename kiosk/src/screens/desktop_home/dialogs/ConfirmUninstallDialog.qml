import QtQuick
import QtQuick.Layouts
import Kiosk

// "Uninstall {title}": answers true when confirmed (while connected).
DialogFrame {
    id: root

    property DesktopHomeScreenState home
    property string titleText
    property string questionText

    objectName: "confirmUninstallDialog"
    Accessible.name: titleText
    // A destructive action: the safe answer has the focus.
    initialFocus: cancelButton

    ColumnLayout {
        spacing: 16
        Text {
            textFormat: Text.PlainText
            text: root.titleText
            color: root.appState.theme.onBackground
            font.family: root.appState.theme.fontFamily
            font.pixelSize: root.appState.theme.titleMedium
            font.bold: true
        }
        Text {
            textFormat: Text.PlainText
            Layout.minimumWidth: 480
            Layout.maximumWidth: 560
            wrapMode: Text.WordWrap
            text: root.questionText
            color: root.appState.theme.onBackground
            font.family: root.appState.theme.fontFamily
            font.pixelSize: root.appState.theme.bodyMedium
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            DialogButton {
                id: cancelButton
                objectName: "cancelButton"
                appState: root.appState
                text: qsTranslate("Kiosk", "Cancel")
                onClicked: root.dialog.close(false)
            }
            DialogButton {
                objectName: "confirmUninstallButton"
                appState: root.appState
                outlineColor: root.appState.theme.error
                text: qsTranslate("Kiosk", "Uninstall")
                onClicked: if (root.home.ensureConnected()) root.dialog.close(true)
            }
        }
    }
}
