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

    // The controls' own parts (drop-down lists, menus, text fields, progress
    // and busy indicators, scroll bars) follow the theme's scheme.
    palette {
        window: root.appState.theme.surface
        windowText: root.appState.theme.onBackground
        base: root.appState.theme.surface
        alternateBase: root.appState.theme.hover
        text: root.appState.theme.onBackground
        button: root.appState.theme.surface
        buttonText: root.appState.theme.onBackground
        brightText: root.appState.theme.onPrimary
        highlight: root.appState.theme.primary
        highlightedText: root.appState.theme.onPrimary
        placeholderText: root.appState.theme.secondaryText
        link: root.appState.theme.primaryText
        linkVisited: root.appState.theme.primaryText
        toolTipBase: root.appState.theme.customColors.tooltipBackground
        toolTipText: root.appState.theme.contrastingText(root.appState.theme.customColors.tooltipBackground)
        light: Qt.lighter(root.appState.theme.surface, 1.5)
        midlight: root.appState.theme.divider
        mid: root.appState.theme.outline
        dark: root.appState.theme.secondary
        disabled.text: root.appState.theme.secondary
        disabled.windowText: root.appState.theme.secondary
        disabled.buttonText: root.appState.theme.secondary
    }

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

    WindowBorders {
        anchors.fill: parent
        appState: root.appState
        window: root
    }
}
