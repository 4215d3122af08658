import QtQuick
import Kiosk

// The organisation that manages the device: name, short name and address
// on the left, phone and e-mail links on the right.
DesktopInformationTable {
    id: box

    required property DesktopInformationScreenState pageState

    objectName: "companyInformation"
    icon: "enterprise"
    title: qsTranslate("Kiosk", "Company Information")

    Text {
        textFormat: Text.PlainText
        objectName: "noCompanyInformation"
        visible: box.pageState.companyEmpty
        width: parent.width
        height: visible ? 64 : 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTranslate("Kiosk", "No company information available")
        color: box.appState.theme.onBackground
        font.family: box.appState.theme.fontFamily
        font.pixelSize: box.appState.theme.bodyMedium
    }

    Row {
        visible: !box.pageState.companyEmpty
        width: parent.width
        padding: 16
        spacing: 16
        Column {
            width: (parent.width - 48) / 2
            spacing: 8
            Text {
                textFormat: Text.PlainText
                objectName: "organizationName"
                width: parent.width
                text: box.pageState.organizationName + box.pageState.organizationShortName
                color: box.appState.theme.onBackground
                elide: Text.ElideRight
                font.family: box.appState.theme.fontFamily
                font.pixelSize: box.appState.theme.bodyMedium
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: box.pageState.organizationAddress
                color: box.appState.theme.onBackground
                wrapMode: Text.Wrap
                maximumLineCount: 6
                elide: Text.ElideRight
                font.family: box.appState.theme.fontFamily
                font.pixelSize: box.appState.theme.bodyMedium
            }
        }
        Column {
            width: (parent.width - 48) / 2
            spacing: 8
            Repeater {
                model: [
                    { icon: "phone", text: box.pageState.organizationPhone, email: false },
                    { icon: "email", text: box.pageState.organizationEmail, email: true }
                ]
                delegate: TextLink {
                    required property var modelData
                    visible: modelData.text !== ""
                    appState: box.appState
                    iconName: modelData.icon
                    text: modelData.text
                    font.underline: true
                    Accessible.role: Accessible.Link
                    onClicked: modelData.email ? box.pageState.sendEmail() : box.pageState.callPhone()
                }
            }
        }
    }
}
