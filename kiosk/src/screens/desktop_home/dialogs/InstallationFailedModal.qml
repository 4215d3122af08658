import QtQuick
import QtQuick.Layouts
import Kiosk

// The dialog for app-store, enrolment and unknown installation errors.
DialogFrame {
    id: root

    property string filesetTitle
    property string iconSource
    property string messageTitle
    property string messageDescription
    property string messageNote
    property bool showErrorLabel: true
    property bool canRetry: false

    objectName: "installationFailedModal"
    Accessible.name: qsTranslate("Kiosk", "Installation failed")
    initialFocus: canRetry ? tryAgainButton : cancelButton

    ColumnLayout {
        spacing: 16
        IconButton {
            Layout.alignment: Qt.AlignRight
            appState: root.appState
            iconName: "close"
            size: 32
            accessibleName: qsTranslate("Kiosk", "Close")
            onClicked: root.dialog.close(false)
        }
        RowLayout {
            spacing: 8
            Image {
                sourceSize: Qt.size(32, 32)
                source: "image://icon/warning--alt?color=" + encodeURIComponent(root.appState.theme.error)
            }
            Text {
                textFormat: Text.PlainText
                text: qsTranslate("Kiosk", "Installation failed")
                color: root.appState.theme.onBackground
                font.family: root.appState.theme.fontFamily
                font.pixelSize: root.appState.theme.titleMedium
                font.weight: 600
            }
        }
        RowLayout {
            Layout.minimumWidth: 432
            spacing: 16
            CustomNetworkImage {
                Layout.alignment: Qt.AlignTop
                size: 32
                source: root.iconSource
            }
            Text {
                objectName: "installationFailedText"
                Layout.preferredWidth: 350
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                color: root.appState.theme.onBackground
                font.family: root.appState.theme.fontFamily
                font.pixelSize: root.appState.theme.bodyMedium
                lineHeight: 1.2
                text: root.appState.escapedMarkup(root.messageTitle)
                      + " <b>" + root.appState.escapedMarkup(root.filesetTitle) + "</b><br><br>"
                      + (root.showErrorLabel ? "<b>" + root.appState.escapedMarkup(qsTranslate("Kiosk", "Error:")) + "</b> " : "")
                      + root.appState.escapedMarkup(root.messageDescription)
            }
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
                id: tryAgainButton
                objectName: "tryAgainButton"
                visible: root.canRetry
                appState: root.appState
                filled: true
                text: qsTranslate("Kiosk", "Try Again")
                onClicked: root.dialog.close(true)
            }
        }
    }
}
