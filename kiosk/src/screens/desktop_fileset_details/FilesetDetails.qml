import QtQuick
import Kiosk

// The details body: header, status, description with "Read More", and the
// information row.
Column {
    id: body

    required property KioskAppState appState
    required property DesktopFilesetDetailsScreenState pageState

    objectName: "filesetDetails"
    spacing: 0

    // Header: icon, title, publisher, restart hint.
    Row {
        objectName: "filesetHeader"
        spacing: 32
        Rectangle {
            width: 128; height: 128
            radius: 8
            color: body.appState.theme.surface
            border.color: body.appState.theme.customColors.neutralBorder
            Image {
                id: placeholderIcon
                anchors.fill: parent
                anchors.margins: 8
                fillMode: Image.PreserveAspectFit
                source: "qrc:/assets/images/app_icon.jpg"
                visible: icon.status !== Image.Ready
            }
            Image {
                id: icon
                objectName: "filesetIcon"
                anchors.fill: parent
                anchors.margins: 8
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(256, 256)
                source: body.pageState.iconSource
                opacity: status === Image.Ready ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }
        Column {
            width: body.width - 128 - 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                objectName: "filesetTitle"
                textFormat: Text.PlainText
                width: parent.width
                text: body.pageState.title
                color: body.appState.theme.onBackground
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: body.appState.theme.fontFamily
                font.pixelSize: body.appState.theme.titleLarge
                font.bold: true
            }
            Text {
                objectName: "filesetPublisher"
                textFormat: Text.PlainText
                visible: text !== ""
                width: parent.width
                text: body.pageState.publisher
                color: body.appState.theme.onBackground
                elide: Text.ElideRight
                font.family: body.appState.theme.fontFamily
                font.pixelSize: body.appState.theme.bodyLarge
                font.weight: Font.Light
            }
            Rectangle {
                objectName: "rebootBadge"
                visible: body.pageState.rebootIcon !== ""
                width: rebootRow.implicitWidth + 24
                height: rebootRow.implicitHeight + 12
                radius: 4
                color: "transparent"
                border.color: body.appState.theme.customColors.neutralBorder
                Row {
                    id: rebootRow
                    anchors.centerIn: parent
                    spacing: 12
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24; height: 24
                        sourceSize: Qt.size(24, 24)
                        source: body.pageState.rebootIcon === "" ? ""
                              : "image://icon/" + body.pageState.rebootIcon + "?color=" + encodeURIComponent(body.appState.theme.primaryText)
                    }
                    Text {
                        objectName: "rebootText"
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: body.pageState.rebootText
                        color: body.appState.theme.onBackground
                        font.family: body.appState.theme.fontFamily
                        font.pixelSize: body.appState.theme.bodyMedium
                        font.weight: Font.Light
                    }
                }
            }
        }
    }

    // Status.
    Column {
        objectName: "filesetStatus"
        visible: body.pageState.badges.length > 0
        topPadding: 24
        spacing: 16
        Text {
            textFormat: Text.PlainText
            text: qsTranslate("Kiosk", "Status")
            color: body.appState.theme.onBackground
            font.family: body.appState.theme.fontFamily
            font.pixelSize: body.appState.theme.bodyLarge
            font.bold: true
        }
        Row {
            spacing: 8
            Repeater {
                model: body.pageState.badges
                delegate: StatusBadge {
                    required property var modelData
                    appState: body.appState
                    kind: modelData.kind
                    icon: modelData.icon
                    text: modelData.text
                }
            }
        }
    }

    // Description, folded when long.
    Column {
        objectName: "filesetDescription"
        visible: body.pageState.hasDescription
        width: body.width
        Text {
            textFormat: Text.PlainText
            topPadding: 32
            bottomPadding: 16
            text: qsTranslate("Kiosk", "Description")
            color: body.appState.theme.onBackground
            font.family: body.appState.theme.fontFamily
            font.pixelSize: body.appState.theme.titleMedium
            font.bold: true
        }
        Item {
            width: parent.width
            height: body.pageState.showFolded ? folded.implicitHeight : full.implicitHeight
            Text {
                id: full
                objectName: "fullDescription"
                width: parent.width
                opacity: body.pageState.showFolded ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: body.pageState.crossFadeDuration } }
                text: body.pageState.fullDescription
                color: body.appState.theme.onBackground
                linkColor: body.appState.theme.primaryText
                textFormat: body.pageState.descriptionIsHtml ? Text.RichText : Text.PlainText
                wrapMode: Text.Wrap
                font.family: body.appState.theme.fontFamily
                font.pixelSize: 16
                onLinkActivated: (link) => body.pageState.openLink(link)
            }
            Text {
                id: folded
                objectName: "foldedDescription"
                width: parent.width
                opacity: body.pageState.showFolded ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: body.pageState.crossFadeDuration } }
                text: body.pageState.foldedDescription
                color: body.appState.theme.onBackground
                linkColor: body.appState.theme.primaryText
                textFormat: body.pageState.descriptionIsHtml ? Text.RichText : Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: body.pageState.descriptionIsHtml ? 100000 : 6
                elide: body.pageState.descriptionIsHtml ? Text.ElideNone : Text.ElideRight
                lineHeight: body.pageState.descriptionIsHtml ? 1.0 : 1.5
                font.family: body.appState.theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Normal
                onLinkActivated: (link) => body.pageState.openLink(link)
            }
        }
        TextLink {
            objectName: "readMoreButton"
            visible: body.pageState.descriptionIsLong
            topPadding: 8
            appState: body.appState
            text: body.pageState.expanded ? qsTranslate("Kiosk", "Read Less") : qsTranslate("Kiosk", "Read More")
            font.pixelSize: body.appState.theme.bodyLarge
            font.bold: true
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: body.pageState.expanded
            onClicked: body.pageState.toggleExpanded()
        }
    }

    // Information row.
    Column {
        objectName: "filesetInformation"
        visible: body.pageState.informationItems.length > 0
        width: body.width
        Text {
            textFormat: Text.PlainText
            topPadding: 32
            bottomPadding: 16
            text: qsTranslate("Kiosk", "Information")
            color: body.appState.theme.onBackground
            font.family: body.appState.theme.fontFamily
            font.pixelSize: body.appState.theme.titleMedium
            font.bold: true
        }
        Row {
            spacing: 16
            bottomPadding: 16
            Repeater {
                model: body.pageState.informationItems
                delegate: Rectangle {
                    required property var modelData
                    width: Math.min(175, (body.width - 32) / 3)
                    height: infoColumn.implicitHeight + 16
                    radius: 8
                    color: body.appState.theme.surface
                    border.color: body.appState.theme.customColors.neutralBorder
                    Column {
                        id: infoColumn
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
                        spacing: 4
                        Image {
                            width: 24; height: 24
                            sourceSize: Qt.size(24, 24)
                            source: "image://icon/" + modelData.icon + "?color=" + encodeURIComponent(body.appState.theme.primaryText)
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.label
                            color: body.appState.theme.onBackground
                            font.family: body.appState.theme.fontFamily
                            font.pixelSize: body.appState.theme.bodyMedium
                            font.bold: true
                        }
                        Text {
                            objectName: "informationValue"
                            textFormat: Text.PlainText
                            width: parent.width
                            text: modelData.value
                            color: body.appState.theme.onBackground
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: body.appState.theme.fontFamily
                            font.pixelSize: body.appState.theme.bodyMedium
                        }
                    }
                }
            }
        }
    }
}
