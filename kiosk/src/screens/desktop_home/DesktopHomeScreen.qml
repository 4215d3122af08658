import QtQuick
import QtQuick.Controls
import Kiosk

// The home screen: top bar above a split view of the sidebar (categories,
// "Restart required", "Device Info") and the card grid.
Rectangle {
    id: home

    required property KioskAppState appState
    required property DesktopHomeScreenState state

    readonly property var routeNames: appState.navigator.routeNames
    readonly property bool lockedModalOnTop: routeNames.length > 0 && routeNames[routeNames.length - 1] === "lockedDeviceModalRoute"
    property real lastWidth: 0
    // Where the focus goes back to when a page or dialog above closes and
    // the control that opened it is gone: the grid's current card.
    readonly property Item initialFocus: filesets.focusTarget

    objectName: "desktopHomeScreen"
    color: appState.theme.background

    Component.onCompleted: Qt.callLater(function() { home.state.firstFrameDrawn() })

    onWidthChanged: {
        if (lastWidth > 0 && width > 0 && width !== lastWidth)
            sidebar.SplitView.preferredWidth = Math.max(256, sidebar.width * width / lastWidth)
        lastWidth = width
    }

    Item {
        anchors { fill: parent; leftMargin: 16; rightMargin: 8; topMargin: 8 }
        visible: !home.lockedModalOnTop

        DesktopTopBar {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top; rightMargin: 16 }
            appState: home.appState
            state: home.state
        }

        SplitView {
            id: split
            objectName: "homeSplitView"
            anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom; topMargin: 8 }
            orientation: Qt.Horizontal
            handle: Rectangle {
                implicitWidth: 2
                color: SplitHandle.pressed || SplitHandle.hovered ? home.appState.theme.primary : home.appState.theme.outline
            }

            DesktopHomeSidebar {
                id: sidebar
                SplitView.preferredWidth: 256
                SplitView.minimumWidth: 256
                appState: home.appState
                state: home.state
            }

            Item {
                id: listArea
                SplitView.minimumWidth: home.width / 2
                SplitView.fillWidth: true

                NoConnectionMessage {
                    id: banner
                    anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 24 }
                    visible: home.state.showConnectionBanner
                    height: visible ? implicitHeight : 0
                    appState: home.appState
                    clientConnectionFailed: home.state.clientConnectionFailed
                    offlineText: home.state.offlineText
                }
                FailedToLoadData {
                    anchors.centerIn: parent
                    visible: home.state.failedToLoad && !home.state.loading
                    appState: home.appState
                    clientConnectionFailed: home.state.clientConnectionFailed
                }
                FilesetsList {
                    id: filesets
                    visible: !home.state.failedToLoad || home.state.loading
                    anchors { left: parent.left; right: parent.right; top: banner.bottom; bottom: parent.bottom; leftMargin: 16; topMargin: banner.visible ? 8 : 0 }
                    appState: home.appState
                    state: home.state
                }
            }
        }
    }

    SnackBarHost {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 24 }
        appState: home.appState
        snackBars: home.state.snackBars
        z: 10
    }
}
