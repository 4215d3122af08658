import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kiosk

// One user notification: title, author, body and the buttons. A click
// beside the dialog does not close it. Only the first of stacked
// notification dialogs dims the screen.
Item {
    id: root

    required property KioskAppState appState
    required property NotificationDialogHandle dialog
    readonly property bool ownBarrier: true
    property Item initialFocus

    objectName: "notificationDialog"
    Accessible.role: Accessible.Dialog
    Accessible.name: dialog.title
    initialFocus: dialog.hasLink ? linkButton : okButton
    Keys.onEscapePressed: root.dialog.close()

    Rectangle {
        objectName: "notificationBarrier"
        anchors.fill: parent
        color: root.dialog.dimsBackground ? "#80000000" : "transparent"
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        objectName: "notificationDialogBox"
        width: 470
        height: Math.min(content.implicitHeight + 48, root.height - 48)
        anchors.centerIn: parent
        radius: root.appState.theme.dialogRadius
        color: root.appState.theme.surface

        ColumnLayout {
            id: content
            anchors { fill: parent; margins: 24 }
            spacing: 12

            DialogTitle {
                Layout.fillWidth: true
                appState: root.appState
                icon: "notification"
                title: root.dialog.title
                titleName: "notificationTitle"
                closable: true
                closeName: "notificationClose"
                closeAccessibleName: qsTranslate("Kiosk", "Close notification")
                closeAction: () => root.dialog.close()
            }

            Text {
                textFormat: Text.PlainText
                id: author
                objectName: "notificationAuthor"
                Layout.fillWidth: true
                text: root.dialog.author
                font.italic: true
                color: root.appState.theme.secondaryText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: root.appState.theme.fontFamily
                TooltipWrapper {
                    appState: root.appState
                    text: root.dialog.author
                    visible: authorHover.hovered && author.truncated
                }
                HoverHandler { id: authorHover }
            }

            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: Math.min(body.implicitHeight, 300)
                clip: true
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
                ScrollBar.vertical: CustomScrollbar { appState: root.appState; scrolledName: qsTranslate("Kiosk", "Message") }
                Text {
                    textFormat: Text.PlainText
                    id: body
                    objectName: "notificationBody"
                    width: content.width
                    text: root.dialog.body
                    color: root.appState.theme.onBackground
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignJustify
                    font.family: root.appState.theme.fontFamily
                }
            }

            RowLayout {
                Layout.alignment: root.dialog.hasLink ? Qt.AlignRight : Qt.AlignHCenter
                spacing: 12
                DialogButton {
                    objectName: "notificationCloseButton"
                    appState: root.appState
                    visible: root.dialog.hasLink
                    text: qsTranslate("Kiosk", "Close")
                    Layout.minimumWidth: 115
                    Layout.minimumHeight: 38
                    onClicked: root.dialog.close()
                }
                DialogButton {
                    id: linkButton
                    objectName: "notificationLinkButton"
                    appState: root.appState
                    visible: root.dialog.hasLink
                    filled: true
                    text: root.dialog.linkLabel
                    Layout.minimumWidth: 115
                    Layout.minimumHeight: 38
                    onClicked: root.dialog.openLink()
                }
                DialogButton {
                    id: okButton
                    objectName: "notificationOkButton"
                    appState: root.appState
                    visible: !root.dialog.hasLink
                    filled: true
                    text: qsTranslate("Kiosk", "OK")
                    Layout.minimumWidth: 115
                    Layout.minimumHeight: 38
                    onClicked: root.dialog.close()
                }
            }
        }
    }
}
