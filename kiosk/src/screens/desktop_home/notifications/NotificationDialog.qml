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

    objectName: "notificationDialog"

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

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Image {
                    sourceSize: Qt.size(24, 24)
                    source: "image://icon/notification?color=" + encodeURIComponent(root.appState.theme.primary)
                }
                Text {
                    objectName: "notificationTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.dialog.title
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.WordWrap
                    font.bold: true
                    font.family: root.appState.theme.fontFamily
                    font.pixelSize: root.appState.theme.titleMedium
                }
                ToolButton {
                    objectName: "notificationClose"
                    icon.source: "image://icon/close?color=%23000000"
                    onClicked: root.dialog.close()
                }
            }

            Text {
                id: author
                objectName: "notificationAuthor"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.dialog.author
                font.italic: true
                color: root.appState.theme.secondary
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: root.appState.theme.fontFamily
                HoverHandler { id: authorHover }
                TooltipWrapper {
                    appState: root.appState
                    text: root.dialog.author
                    visible: authorHover.hovered && author.truncated
                }
            }

            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: Math.min(body.implicitHeight, 300)
                clip: true
                Text {
                    id: body
                    objectName: "notificationBody"
                    textFormat: Text.PlainText
                    width: content.width
                    text: root.dialog.body
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignJustify
                    font.family: root.appState.theme.fontFamily
                }
            }

            RowLayout {
                Layout.alignment: root.dialog.hasLink ? Qt.AlignRight : Qt.AlignHCenter
                spacing: 12
                Button {
                    objectName: "notificationCloseButton"
                    visible: root.dialog.hasLink
                    text: qsTranslate("Kiosk", "Close")
                    Layout.minimumWidth: 115
                    Layout.minimumHeight: 38
                    onClicked: root.dialog.close()
                }
                Button {
                    id: linkButton
                    objectName: "notificationLinkButton"
                    visible: root.dialog.hasLink
                    highlighted: true
                    text: root.dialog.linkLabel
                    Layout.minimumWidth: 115
                    Layout.minimumHeight: 38
                    onClicked: root.dialog.openLink()
                    // The label is the administrator's text: shown as typed.
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: linkButton.text
                        font: linkButton.font
                        color: linkButton.palette.highlightedText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                }
                Button {
                    objectName: "notificationOkButton"
                    visible: !root.dialog.hasLink
                    highlighted: true
                    text: qsTranslate("Kiosk", "OK")
                    Layout.minimumWidth: 115
                    Layout.minimumHeight: 38
                    onClicked: root.dialog.close()
                }
            }
        }
    }
}
