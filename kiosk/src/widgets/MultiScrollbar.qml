import QtQuick
import QtQuick.Controls
import Kiosk

// A child that scrolls in both directions (a Flickable such as a ListView,
// placed inside), under two kiosk scrollbars. The child attaches them:
//   ScrollBar.vertical: scroller.verticalBar
//   ScrollBar.horizontal: scroller.horizontalBar
// Track strips a shade lighter than the page, 12 wide along the right edge
// and 12 high along the bottom, show behind a scrollbar while it is dragged,
// hovered or scrolling, fading over 300 ms.
Item {
    id: root

    property KioskAppState appState: null
    default property alias content: body.data
    readonly property alias verticalBar: vertical
    readonly property alias horizontalBar: horizontal
    readonly property alias activity: states
    readonly property Flickable child: body.children.length > 0 ? body.children[0] : null
    property int reportDelay: 600
    property int fadeDuration: 300
    // What the bars scroll, for screen readers.
    property string scrolledName
    readonly property color trackColor: !appState ? palette.base
                                        : appState.theme.dark ? appState.theme.surface : "white"

    MultiScrollbarState { id: states }

    Item {
        id: body
        anchors.fill: parent
    }

    Rectangle {
        objectName: "verticalScrollTrack"
        anchors { top: parent.top; right: parent.right; bottom: parent.bottom }
        width: 12
        color: root.trackColor
        opacity: states.verticalActive ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.fadeDuration } }
    }
    Rectangle {
        objectName: "horizontalScrollTrack"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 12
        color: root.trackColor
        opacity: states.horizontalActive ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.fadeDuration } }
    }

    CustomScrollbar {
        id: vertical
        objectName: "verticalScrollbar"
        appState: root.appState
        orientation: Qt.Vertical
        scrolledName: root.scrolledName
        anchors { top: parent.top; right: parent.right; bottom: horizontal.visible ? horizontal.top : parent.bottom }
        scrolling: root.child !== null && root.child.movingVertically
        reportDelay: root.reportDelay
        fadeDuration: root.fadeDuration
        onDraggingReported: value => states.setDragging(Qt.Vertical, value)
        onHoveringReported: value => states.setHovering(Qt.Vertical, value)
        onScrollingReported: value => states.setScrolling(Qt.Vertical, value)
    }
    CustomScrollbar {
        id: horizontal
        objectName: "horizontalScrollbar"
        appState: root.appState
        orientation: Qt.Horizontal
        scrolledName: root.scrolledName
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        scrolling: root.child !== null && root.child.movingHorizontally
        reportDelay: root.reportDelay
        fadeDuration: root.fadeDuration
        onDraggingReported: value => states.setDragging(Qt.Horizontal, value)
        onHoveringReported: value => states.setHovering(Qt.Horizontal, value)
        onScrollingReported: value => states.setScrolling(Qt.Horizontal, value)
    }
}
