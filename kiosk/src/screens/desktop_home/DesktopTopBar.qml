import QtQuick
import Kiosk

// Logo, item count, then search and the two drop-downs at the right end.
Item {
    id: bar

    required property KioskAppState appState
    required property DesktopHomeScreenState state

    implicitHeight: 42

    Row {
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        spacing: 12
        Item {
            width: 231
            height: 40
            Logo {
                appState: bar.appState
                logoHeight: 40
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                textFormat: Text.PlainText
                text: qsTranslate("Kiosk", "Items:")
                color: bar.appState.theme.onBackground
                font.family: bar.appState.theme.fontFamily
                font.pixelSize: bar.appState.theme.bodyMedium
            }
            Text {
                objectName: "itemCount"
                textFormat: Text.PlainText
                text: bar.state.loading ? "-" : bar.state.itemCount
                color: bar.appState.theme.primaryText
                font.bold: true
                font.family: bar.appState.theme.fontFamily
                font.pixelSize: bar.appState.theme.bodyMedium
            }
        }
    }
    Row {
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 8
        SearchField {
            appState: bar.appState
            state: bar.state
        }
        FilterDropDown {
            objectName: "typeFilter"
            appState: bar.appState
            model: bar.state.typeOptions
            currentIndex: bar.state.typeIndex
            onActivated: index => {
                bar.state.setTypeFilter(index)
                currentIndex = Qt.binding(() => bar.state.typeIndex)
            }
        }
        FilterDropDown {
            objectName: "statusFilter"
            appState: bar.appState
            model: [
                { label: qsTranslate("Kiosk", "All Statuses"), icon: "" },
                { label: qsTranslate("Kiosk", "Installed"), icon: "" },
                { label: qsTranslate("Kiosk", "Not Installed"), icon: "" }
            ]
            onActivated: index => bar.state.setStatusFilter(index)
        }
        // Only where the theme's platform is macOS.
        VppUserDialogButton {
            visible: bar.state.vppInvites !== null
            appState: bar.appState
            invites: bar.state.vppInvites
            onOpenDialog: bar.state.openVppUserDialog()
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 2
        color: bar.appState.theme.divider
    }
}
