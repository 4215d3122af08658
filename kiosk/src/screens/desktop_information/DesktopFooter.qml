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
        textFormat: Text.PlainText
        id: note
        anchors { left: parent.left; right: link.left; verticalCenter: parent.verticalCenter; margins: 16 }
        wrapMode: Text.Wrap
        text: qsTranslate("Kiosk", "This application has the potential to report information to the enrollment server. These settings are controlled by your local administrator.")
        color: footer.appState.theme.onBackground
        font.family: footer.appState.theme.fontFamily
        font.pixelSize: footer.appState.theme.bodySmall
    }
    TextLink {
        id: link
        objectName: "privacyPolicyLink"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 16 }
        appState: footer.appState
        iconName: "license"
        text: qsTranslate("Kiosk", "Zephrin Privacy Policy")
        font.underline: true
        font.pixelSize: footer.appState.theme.bodySmall
        Accessible.role: Accessible.Link
        onClicked: footer.pageState.openPrivacyPolicy()
    }
}
