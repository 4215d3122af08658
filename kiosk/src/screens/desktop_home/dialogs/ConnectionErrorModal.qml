import QtQuick
import QtQuick.Layouts
import Kiosk

// "Connection Error": closes with OK or by itself once connected.
DialogFrame {
    id: root

    property ConnectionErrorModalState modalState

    objectName: "connectionErrorModal"
    Accessible.name: qsTranslate("Kiosk", "Connection Error")
    initialFocus: okButton

    ColumnLayout {
        spacing: 16
        RowLayout {
            spacing: 8
            Image {
                sourceSize: Qt.size(32, 32)
                source: "image://icon/warning--alt?color=" + encodeURIComponent(root.appState.theme.customColors.warningAccent)
            }
            Text {
                textFormat: Text.PlainText
                text: qsTranslate("Kiosk", "Connection Error")
                color: root.appState.theme.onBackground
                font.family: root.appState.theme.fontFamily
                font.pixelSize: root.appState.theme.titleMedium
                font.bold: true
            }
        }
        Text {
            objectName: "connectionErrorText"
            textFormat: Text.PlainText
            Layout.maximumWidth: 432
            wrapMode: Text.WordWrap
            text: root.modalState ? root.modalState.text : ""
            color: root.appState.theme.onBackground
            font.family: root.appState.theme.fontFamily
            font.pixelSize: root.appState.theme.bodyMedium
        }
        DialogButton {
            id: okButton
            objectName: "okButton"
            Layout.alignment: Qt.AlignRight
            appState: root.appState
            text: qsTranslate("Kiosk", "OK")
            onClicked: root.dialog.close(false)
        }
    }
}
