import QtQuick
import Kiosk

// A framed table: icon and bold title, then one row per group of entries
// (grey label, bold values one per line, grey secondary values beside them);
// every other row, from the first, on the neutral background.
Rectangle {
    id: table

    required property KioskAppState appState
    property string icon
    property string title
    property var rows: []
    default property alias content: extra.data

    implicitHeight: column.implicitHeight + 2
    color: "transparent"
    border.color: appState.theme.customColors.neutralBorder
    radius: 4

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }

        Row {
            spacing: 12
            padding: 16
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24
                sourceSize: Qt.size(24, 24)
                source: "image://icon/" + table.icon + "?color=" + encodeURIComponent(table.appState.theme.primaryText)
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: table.title
                color: table.appState.theme.onBackground
                font.family: table.appState.theme.fontFamily
                font.pixelSize: table.appState.theme.titleMedium
                font.bold: true
            }
        }

        Repeater {
            model: table.rows
            delegate: Rectangle {
                id: rowItem
                required property var modelData
                required property int index
                width: column.width
                height: Math.max(valuesColumn.implicitHeight, 20) + 16
                color: rowItem.index % 2 === 0 ? table.appState.theme.customColors.neutralBackground : "transparent"

                Text {
                    textFormat: Text.PlainText
                    id: rowLabel
                    x: 16; y: 8
                    width: 180
                    text: rowItem.modelData.label
                    color: table.appState.theme.customColors.neutralText
                    font.family: table.appState.theme.fontFamily
                    font.pixelSize: table.appState.theme.bodyMedium
                }
                Column {
                    id: valuesColumn
                    x: 196; y: 8
                    width: parent.width - x - 16
                    Repeater {
                        model: rowItem.modelData.values.length
                        delegate: Item {
                            required property int index
                            width: valuesColumn.width
                            height: valueText.implicitHeight
                            readonly property bool hasSecondary: rowItem.modelData.secondaryValues.length > 0
                            Text {
                                textFormat: Text.PlainText
                                id: valueText
                                objectName: "tableValue"
                                // Left-aligned like every other value; the
                                // interface name follows it.
                                width: parent.hasSecondary ? Math.min(implicitWidth, parent.width * 0.6) : parent.width
                                text: rowItem.modelData.values[index]
                                color: table.appState.theme.onBackground
                                elide: Text.ElideRight
                                font.family: table.appState.theme.fontFamily
                                font.pixelSize: table.appState.theme.bodyMedium
                                font.bold: true
                            }
                            Text {
                                textFormat: Text.PlainText
                                visible: parent.hasSecondary
                                x: valueText.width + 12
                                width: parent.width - x
                                text: parent.hasSecondary ? rowItem.modelData.secondaryValues[index] : ""
                                elide: Text.ElideRight
                                color: table.appState.theme.customColors.neutralText
                                font.family: table.appState.theme.fontFamily
                                font.pixelSize: table.appState.theme.bodyMedium
                            }
                        }
                    }
                }
            }
        }
        Item {
            id: extra
            width: column.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
    }
}
