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
        objectName: "noCompanyInformation"
        textFormat: Text.PlainText
        visible: box.pageState.companyEmpty
        width: parent.width
        height: visible ? 64 : 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTranslate("Kiosk", "No company information available")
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
                objectName: "organizationName"
                textFormat: Text.PlainText
                width: parent.width
                text: box.pageState.organizationName + box.pageState.organizationShortName
                elide: Text.ElideRight
                font.family: box.appState.theme.fontFamily
                font.pixelSize: box.appState.theme.bodyMedium
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: box.pageState.organizationAddress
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
                delegate: Row {
                    required property var modelData
                    visible: modelData.text !== ""
                    spacing: 8
                    Image {
                        width: 20; height: 20
                        sourceSize: Qt.size(20, 20)
                        source: "image://icon/" + parent.modelData.icon + "?color="
                                + encodeURIComponent(box.appState.theme.primary)
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: parent.modelData.text
                        font.underline: true
                        font.family: box.appState.theme.fontFamily
                        font.pixelSize: box.appState.theme.bodyMedium
                        color: box.appState.theme.primary
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: parent.parent.modelData.email ? box.pageState.sendEmail() : box.pageState.callPhone()
                        }
                    }
                }
            }
        }
    }
}
