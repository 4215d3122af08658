import QtQuick
import QtQuick.Layouts
import Kiosk

// The blocking modal of a locked or missing device; no button.
DialogFrame {
    id: root

    property LockedDeviceModalState modalState
    readonly property bool missing: modalState ? modalState.missing : false

    objectName: missing ? "missingDeviceModal" : "lockedDeviceModal"

    ColumnLayout {
        width: 432
        spacing: 16
        RowLayout {
            spacing: 8
            Image {
                sourceSize: Qt.size(32, 32)
                source: "image://icon/" + (root.missing ? "query" : "locked") + "?color="
                        + encodeURIComponent(root.appState.theme.primaryText)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "lockedModalTitle"
                text: root.missing ? qsTranslate("Kiosk", "Device Missing") : qsTranslate("Kiosk", "Device Locked")
                color: root.appState.theme.onBackground
                font.family: root.appState.theme.fontFamily
                font.pixelSize: root.appState.theme.titleMedium
                font.bold: true
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "lockedModalText"
            Layout.preferredWidth: 432
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignJustify
            color: root.appState.theme.onBackground
            font.family: root.appState.theme.fontFamily
            font.pixelSize: root.appState.theme.bodyMedium
            text: root.missing
                  ? (root.modalState.lostModeMessage !== "" ? root.modalState.lostModeMessage
                     : qsTranslate("Kiosk", "This device has been reported missing.") + " "
                       + qsTranslate("Kiosk", "Self-service Kiosk is not available.") + " "
                       + qsTranslate("Kiosk", "Please contact your administrator."))
                  : qsTranslate("Kiosk", "This device is currently locked.") + " "
                    + qsTranslate("Kiosk", "Self-service Kiosk is not available.")
        }
        Row {
            objectName: "phoneLine"
            visible: root.missing && root.modalState.phone !== ""
            spacing: 4
            Text {
                textFormat: Text.PlainText
                text: qsTranslate("Kiosk", "Please call this number:")
                color: root.appState.theme.onBackground
                font.family: root.appState.theme.fontFamily
                font.pixelSize: root.appState.theme.bodyMedium
            }
            TextLink {
                objectName: "phoneLink"
                appState: root.appState
                text: root.modalState ? root.modalState.phone : ""
                font.underline: true
                Accessible.role: Accessible.Link
                onClicked: root.modalState.callPhone()
            }
        }
        Text {
            objectName: "lockedModalClosing"
            textFormat: Text.PlainText
            readonly property string closing: root.missing ? root.modalState.lostModeFootnote
                                                           : qsTranslate("Kiosk", "Please contact your administrator.")
            visible: closing !== ""
            Layout.preferredWidth: 432
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignJustify
            text: closing
            color: root.appState.theme.onBackground
            font.family: root.appState.theme.fontFamily
            font.pixelSize: root.appState.theme.bodyMedium
        }
    }
}
