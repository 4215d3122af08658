import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kiosk

// The programs still running, with "Quit" for each and "Quit All". Shows
// nothing while the list is empty or has not arrived.
ColumnLayout {
    id: list

    required property KioskAppState appState
    required property RunningApplicationsListModel model

    objectName: "runningApplicationsList"
    visible: model.count > 0
    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        Text {
            textFormat: Text.PlainText
            objectName: "runningApplicationsCount"
            Layout.fillWidth: true
            text: list.model.countText
            color: list.appState.theme.onBackground
            font.bold: true
            font.family: list.appState.theme.fontFamily
        }
        DialogButton {
            objectName: "quitAllButton"
            appState: list.appState
            text: qsTranslate("Kiosk", "Quit All")
            onClicked: list.model.quitAll()
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(180, rows.contentHeight + 2)
        border.color: list.appState.theme.tertiary
        border.width: 1
        radius: 4
        color: "transparent"

        ListView {
            id: rows
            anchors { fill: parent; margins: 1 }
            clip: true
            model: list.model
            // No current row: a list view hands the focus to its current row
            // when rows come and go, which would take it from a "Quit" button.
            currentIndex: -1
            keyNavigationEnabled: false
            ScrollBar.vertical: CustomScrollbar { appState: list.appState }
            delegate: RowLayout {
                id: row
                required property int index
                required property string name
                required property string iconSource
                required property string quitToolTip
                width: rows.width
                spacing: 8
                Image {
                    Layout.leftMargin: 8
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    sourceSize: Qt.size(24, 24)
                    source: row.iconSource.length > 0
                            ? row.iconSource
                            : "image://icon/application?color=" + encodeURIComponent(list.appState.theme.secondary)
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.name
                    color: list.appState.theme.onBackground
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: list.appState.theme.fontFamily
                }
                DialogButton {
                    objectName: "quitButton"
                    Layout.rightMargin: 8
                    appState: list.appState
                    implicitHeight: 30
                    text: qsTranslate("Kiosk", "Quit")
                    Accessible.name: text + ", " + row.name
                    TooltipWrapper {
                        appState: list.appState
                        text: row.quitToolTip
                        visible: parent.hovered
                    }
                    onClicked: list.model.quit(row.index)
                }
            }
        }
    }
}
