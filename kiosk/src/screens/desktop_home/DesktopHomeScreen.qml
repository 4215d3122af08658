import QtQuick
import Kiosk

// The home screen: the top bar with the logo and, while the connection is
// incomplete, the connection banner above the content.
Rectangle {
    id: home

    required property KioskAppState appState
    required property DesktopHomeScreenState state

    objectName: "desktopHomeScreen"
    color: appState.theme.background

    Column {
        anchors { fill: parent; margins: 24 }
        spacing: 16

        Item {
            objectName: "topBar"
            width: parent.width
            height: 42
            Logo {
                appState: home.appState
                logoHeight: 42
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        NoConnectionMessage {
            width: parent.width
            visible: home.state.showConnectionBanner
            appState: home.appState
            clientConnectionFailed: home.state.clientConnectionFailed
        }
    }
}
