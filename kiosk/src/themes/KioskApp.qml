import QtQuick
import QtQuick.Window
import Kiosk

// The main window: a frame with the app-drawn caption bar above the
// navigator's pages and dialogs.
Window {
    id: root

    required property KioskAppState appState
    required property DesktopHomeScreenState homeState

    color: "transparent"
    title: appState.appName

    Rectangle {
        id: frame
        objectName: "kioskFrame"
        anchors.fill: parent
        color: root.appState.theme.background
        Behavior on color { ColorAnimation { duration: root.appState.theme.animationDuration } }

        CaptionBar {
            id: caption
            anchors { left: parent.left; right: parent.right; top: parent.top }
            appState: root.appState
            window: root
        }

        NavigatorView {
            anchors { left: parent.left; right: parent.right; top: caption.bottom; bottom: parent.bottom }
            appState: root.appState
            homeScreen: Component {
                DesktopHomeScreen {
                    appState: root.appState
                    state: root.homeState
                }
            }
        }
    }
}
