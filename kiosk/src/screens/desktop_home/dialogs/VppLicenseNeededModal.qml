import QtQuick
import QtQuick.Layouts
import Kiosk

// The dialog for purchased apps whose user or licence is not in place.
DialogFrame {
    id: root

    property string filesetTitle
    property string iconSource
    property string messageTitle
    property string messageDescription
    property string messageNote
    property bool showErrorLabel: false
    property bool canRetry: false

    objectName: "vppLicenseNeededModal"
    initialFocus: cancelButton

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
                source: "image://icon/events--alt?color=" + encodeURIComponent(root.appState.theme.primaryText)
            }
            Text {
                textFormat: Text.PlainText
                text: root.messageTitle
                color: root.appState.theme.onBackground
                font.family: root.appState.theme.fontFamily
                font.pixelSize: root.appState.theme.titleMedium
                font.weight: 600
            }
        }
        RowLayout {
            Layout.maximumWidth: 432
            spacing: 16
            CustomNetworkImage {
                Layout.alignment: Qt.AlignTop
                size: 32
                source: root.iconSource
            }
            Text {
                objectName: "vppLicenseText"
                Layout.preferredWidth: 384
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                color: root.appState.theme.onBackground
                font.family: root.appState.theme.fontFamily
                font.pixelSize: root.appState.theme.bodyMedium
                text: "<b>" + root.appState.escapedMarkup(root.filesetTitle) + "</b> "
                      + root.appState.escapedMarkup(root.messageDescription) + "<br><br>"
                      + root.appState.escapedMarkup(root.messageNote)
            }
        }
        DialogButton {
            id: cancelButton
            objectName: "cancelButton"
            Layout.alignment: Qt.AlignRight
            appState: root.appState
            text: qsTranslate("Kiosk", "Cancel")
            onClicked: root.dialog.close(false)
        }
    }
}
