import QtQuick
import QtQuick.Controls
import Kiosk

// The kiosk's scrollbar: 8 thick, round thumb, fading out 600 ms after the
// last activity. Reports its dragging, hovering and scrolling: true at
// once, false only after `reportDelay` without that activity.
ScrollBar {
    id: bar

    // The thumb is the text colour, faint until hovered or dragged.
    property KioskAppState appState: null
    property color thumbColor: appState ? appState.theme.onBackground : palette.windowText
    // What the scrolled view reports: it is moving in this bar's direction.
    property bool scrolling: active && !pressed && !hovered
    property int reportDelay: 600
    property int fadeDuration: 300

    signal draggingReported(bool value)
    signal hoveringReported(bool value)
    signal scrollingReported(bool value)

    policy: ScrollBar.AsNeeded
    // What it scrolls, in front of its direction: two bars side by side
    // must not sound alike.
    property string scrolledName
    Accessible.name: (scrolledName !== "" ? scrolledName + ": " : "")
                     + (orientation === Qt.Vertical ? qsTranslate("Kiosk", "Vertical scroll bar")
                                                    : qsTranslate("Kiosk", "Horizontal scroll bar"))
    minimumSize: 0.05
    padding: 2
    hoverEnabled: true
    contentItem: Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        radius: 20
        color: Qt.rgba(bar.thumbColor.r, bar.thumbColor.g, bar.thumbColor.b, bar.pressed ? 0.6 : bar.hovered ? 0.5 : 0.1)
        opacity: bar.active || bar.hovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: bar.fadeDuration } }
    }

    onScrollingChanged: {
        scrollTimer.stop()
        if (scrolling)
            scrollingReported(true)
        else
            scrollTimer.start()
    }
    onHoveredChanged: {
        hoverTimer.stop()
        if (hovered)
            hoveringReported(true)
        else
            hoverTimer.start()
    }
    onPressedChanged: {
        dragTimer.stop()
        if (pressed)
            draggingReported(true)
        else
            dragTimer.start()
    }

    Timer { id: scrollTimer; interval: bar.reportDelay; onTriggered: bar.scrollingReported(false) }
    Timer { id: hoverTimer; interval: bar.reportDelay; onTriggered: bar.hoveringReported(false) }
    Timer { id: dragTimer; interval: bar.reportDelay; onTriggered: bar.draggingReported(false) }
}
