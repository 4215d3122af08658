import QtQuick
import Kiosk

// The privacy note with the privacy policy link.
Rectangle {
    id: footer

    required property KioskAppState appState
    required property DesktopInformationScreenState pageState

    objectName: "desktopFooter"
    implicitHeight: Math.max(note.implicitHeight, link.implicitHeight) + 32
    color: "transparent"
    border.color: appState.theme.customColors.neutralBorder
    radius: 4

    Text {
        id: note
        textFormat: Text.PlainText
        anchors { left: parent.left; right: link.left; verticalCenter: parent.verticalCenter; margins: 16 }
        wrapMode: Text.Wrap
        text: qsTranslate("Kiosk", "This application has the potential to report information to the enrollment server. These settings are controlled by your local administrator.")
        font.family: footer.appState.theme.fontFamily
        font.pixelSize: footer.appState.theme.bodySmall
    }
    Row {
        id: link
        objectName: "privacyPolicyLink"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 16 }
        spacing: 8
        Image {
            width: 20; height: 20
            sourceSize: Qt.size(20, 20)
            source: "image://icon/license?color=" + encodeURIComponent(footer.appState.theme.primary)
        }
        Text {
            textFormat: Text.PlainText
            text: qsTranslate("Kiosk", "Zephrin Privacy Policy")
            font.underline: true
            font.family: footer.appState.theme.fontFamily
            font.pixelSize: footer.appState.theme.bodySmall
            color: footer.appState.theme.primary
        }
    }
    MouseArea {
        anchors.fill: link
        cursorShape: Qt.PointingHandCursor
        onClicked: footer.pageState.openPrivacyPolicy()
    }
}
