import QtQuick
import QtQuick.Window
import Kiosk

// The frameless window's borders and corners: the pointer over them takes
// the resize shape, and dragging them resizes the window. Not while the
// window is maximised or full screen.
Item {
    id: borders

    required property KioskAppState appState
    required property Window window
    readonly property int thickness: 5

    objectName: "windowBorders"
    enabled: window.visibility === Window.Windowed

    component Border: MouseArea {
        required property int edges
        width: borders.thickness
        height: borders.thickness
        onPressed: mouse => borders.appState.windowManager.startResize(edges, mapToGlobal(mouse.x, mouse.y))
        onPositionChanged: mouse => borders.appState.windowManager.resizeTo(mapToGlobal(mouse.x, mouse.y))
        onReleased: borders.appState.windowManager.endResize()
        onCanceled: borders.appState.windowManager.endResize()
    }

    Border {
        objectName: "leftBorder"
        edges: Qt.LeftEdge
        cursorShape: Qt.SizeHorCursor
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
    }
    Border {
        objectName: "rightBorder"
        edges: Qt.RightEdge
        cursorShape: Qt.SizeHorCursor
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
    }
    Border {
        objectName: "topBorder"
        edges: Qt.TopEdge
        cursorShape: Qt.SizeVerCursor
        anchors { left: parent.left; right: parent.right; top: parent.top }
    }
    Border {
        objectName: "bottomBorder"
        edges: Qt.BottomEdge
        cursorShape: Qt.SizeVerCursor
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    }
    // The corners lie above the borders and are wider, for an easier grip.
    Border {
        edges: Qt.LeftEdge | Qt.TopEdge
        cursorShape: Qt.SizeFDiagCursor
        width: 3 * borders.thickness; height: width
        anchors { left: parent.left; top: parent.top }
    }
    Border {
        edges: Qt.RightEdge | Qt.TopEdge
        cursorShape: Qt.SizeBDiagCursor
        width: borders.thickness; height: width
        anchors { right: parent.right; top: parent.top }
    }
    Border {
        edges: Qt.LeftEdge | Qt.BottomEdge
        cursorShape: Qt.SizeBDiagCursor
        width: 3 * borders.thickness; height: width
        anchors { left: parent.left; bottom: parent.bottom }
    }
    Border {
        edges: Qt.RightEdge | Qt.BottomEdge
        cursorShape: Qt.SizeFDiagCursor
        width: 3 * borders.thickness; height: width
        anchors { right: parent.right; bottom: parent.bottom }
    }
}
