import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kiosk

// The organisations that invite the user, near the window's top right
// corner over a transparent backdrop; a click beside it closes it.
Item {
    id: root

    required property KioskAppState appState
    required property VppInvites invites
    required property DialogHandle dialog
    required property DesktopHomeScreenState state
    readonly property bool ownBarrier: true

    objectName: "desktopVppUserDialog"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTranslate("Kiosk", "Organizations")
    Keys.onEscapePressed: root.dialog.close()

    MouseArea {
        objectName: "vppUserDialogBackdrop"
        anchors.fill: parent
        onClicked: root.dialog.close()
    }

    Rectangle {
        width: 390
        height: 360
        anchors { top: parent.top; right: parent.right; topMargin: 72; rightMargin: 20 }
        radius: root.appState.theme.dialogRadius
        color: root.appState.theme.surface
        border.color: root.appState.theme.tertiary
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            anchors { fill: parent; margins: 16 }
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTranslate("Kiosk", "Organizations")
                    color: root.appState.theme.onBackground
                    font.bold: true
                    font.family: root.appState.theme.fontFamily
                }
                IconButton {
                    objectName: "vppUserDialogClose"
                    appState: root.appState
                    iconName: "close"
                    iconColor: root.appState.theme.onBackground
                    accessibleName: qsTranslate("Kiosk", "Close")
                    onClicked: root.dialog.close()
                }
            }

            readonly property bool hasEntries: root.invites.invitations.length > 0 || root.invites.retired.length > 0

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: parent.hasEntries
                wrapMode: Text.WordWrap
                text: qsTranslate("Kiosk", "You will not be able to download any books or apps requiring a licence until your registration is complete.")
                color: root.appState.theme.onBackground
                font.family: root.appState.theme.fontFamily
            }
            Rectangle {
                Layout.fillWidth: true
                visible: parent.hasEntries
                height: 1
                color: root.appState.theme.tertiary
            }
            ListView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: parent.hasEntries
                clip: true
                model: root.invites.invitations.concat(root.invites.retired)
                delegate: ItemDelegate {
                    objectName: retired ? "vppRetiredOrganization" : "vppInvitedOrganization"
                    required property var modelData
                    required property int index
                    readonly property bool retired: index >= root.invites.invitations.length
                    width: ListView.view.width
                    enabled: !retired
                    contentItem: RowLayout {
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: modelData.organizationName
                            elide: Text.ElideRight
                            color: retired ? root.appState.theme.secondaryText : root.appState.theme.onBackground
                            font.family: root.appState.theme.fontFamily
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: retired ? qsTranslate("Kiosk", "Retired") : qsTranslate("Kiosk", "Join")
                            color: retired ? root.appState.theme.customColors.danger : root.appState.theme.onPrimary
                            padding: 4
                            background: Rectangle {
                                visible: !retired
                                radius: 4
                                color: root.appState.theme.primary
                            }
                        }
                    }
                    onClicked: root.state.openUrl(modelData.inviteUrl)
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !parent.hasEntries
                spacing: 8
                Item { Layout.fillHeight: true }
                Image {
                    Layout.alignment: Qt.AlignHCenter
                    sourceSize: Qt.size(32, 32)
                    source: "image://icon/table-of-contents?color=" + encodeURIComponent(root.appState.theme.secondary)
                    Accessible.ignored: true
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTranslate("Kiosk", "No pending invitations")
                    color: root.appState.theme.onBackground
                    font.bold: true
                    font.family: root.appState.theme.fontFamily
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTranslate("Kiosk", "There are currently no pending invites for organizations.")
                    color: root.appState.theme.onBackground
                    font.family: root.appState.theme.fontFamily
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
