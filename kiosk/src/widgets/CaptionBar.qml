import QtQuick
import QtQuick.Window
import Kiosk

// The window's title bar, drawn by the kiosk: the app name on the left, the
// minimise, maximise/restore and close buttons on the right. Dragging it
// moves the window; a double click maximises or restores.
Rectangle {
    id: bar

    required property KioskAppState appState
    required property Window window

    objectName: "captionBar"
    height: 32
    color: appState.theme.captionBackground

    readonly property bool maximized: window.visibility === Window.Maximized
    // Only with nothing above the home screen, so that a dialog keeps the
    // keyboard to itself.
    readonly property bool tabbable: appState.navigator.depth <= 1

    Item {
        anchors.fill: parent
        DragHandler {
            target: null
            onActiveChanged: if (active) bar.window.startSystemMove()
        }
        TapHandler {
            onDoubleTapped: bar.appState.windowManager.toggleMaximized()
        }
    }

    Text {
        objectName: "captionTitle"
        textFormat: Text.PlainText
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        text: bar.appState.appName
        font.family: bar.appState.theme.fontFamily
        font.pixelSize: bar.appState.theme.bodyMedium
        color: bar.appState.theme.onBackground
        elide: Text.ElideRight
        width: parent.width - buttons.width - 24
    }

    Row {
        id: buttons
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }

        CaptionButton {
            objectName: "captionMinimize"
            appState: bar.appState
            Accessible.name: qsTranslate("Kiosk", "Minimize")
            tabbable: bar.tabbable
            onClicked: bar.appState.windowManager.minimize()
            Rectangle { anchors.centerIn: parent; width: 10; height: 1; color: bar.appState.theme.onBackground }
        }
        CaptionButton {
            objectName: "captionMaximize"
            appState: bar.appState
            Accessible.name: bar.maximized ? qsTranslate("Kiosk", "Restore") : qsTranslate("Kiosk", "Maximize")
            tabbable: bar.tabbable
            onClicked: bar.appState.windowManager.toggleMaximized()
            Rectangle {
                visible: !bar.maximized
                anchors.centerIn: parent; width: 10; height: 10
                color: "transparent"; border.color: bar.appState.theme.onBackground; border.width: 1
            }
            Item {
                visible: bar.maximized
                anchors.centerIn: parent; width: 10; height: 10
                Rectangle { x: 2; y: 0; width: 8; height: 8; color: "transparent"; border.color: bar.appState.theme.onBackground; border.width: 1 }
                Rectangle { x: 0; y: 2; width: 8; height: 8; color: bar.color; border.color: bar.appState.theme.onBackground; border.width: 1 }
            }
        }
        CaptionButton {
            objectName: "captionClose"
            appState: bar.appState
            Accessible.name: qsTranslate("Kiosk", "Close")
            tabbable: bar.tabbable
            hoverColor: "#E81123"
            onClicked: bar.appState.windowManager.close()
            Image {
                anchors.centerIn: parent
                width: 16; height: 16
                sourceSize: Qt.size(16, 16)
                source: "image://icon/close?color=" + encodeURIComponent(parent.hovered ? "#FFFFFF" : bar.appState.theme.onBackground)
            }
        }
    }
}
