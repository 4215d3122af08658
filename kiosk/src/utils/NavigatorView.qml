import QtQuick
import Kiosk

// Draws the navigator's routes: the home screen at the bottom, every further
// route above it (dialogs over a dimmed background).
Item {
    id: view

    required property KioskAppState appState
    required property Component homeScreen

    Loader {
        anchors.fill: parent
        sourceComponent: view.homeScreen
    }

    // One delegate per route (the navigator is a list model): a route
    // that comes or goes leaves the views of the others untouched.
    Repeater {
        model: view.appState.navigator
        delegate: Item {
            id: route
            required property int index
            required property url routeComponent
            required property var routeProperties
            required property bool routeModal
            // The first route is the home screen, drawn by the loader above.
            readonly property bool isHome: index === 0
            readonly property bool modal: routeModal
            // A dialog whose item sets "ownBarrier" fills the view, draws its
            // own background and handles clicks beside it.
            readonly property bool ownBarrier: loader.item !== null && loader.item.ownBarrier === true
            anchors.fill: parent
            visible: !isHome

            // Dialog routes may ask for a transparent barrier
            // ("barrierTransparent") and to close on a click beside them
            // ("barrierDismissible"); a property "appState" left empty is
            // filled in with the application state.
            Rectangle {
                anchors.fill: parent
                visible: route.modal && !route.ownBarrier
                color: route.routeProperties.barrierTransparent === true ? "transparent" : "#80000000"
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (route.routeProperties.barrierDismissible === true
                                && route.index === view.appState.navigator.depth - 1)
                            view.appState.navigator.pop()
                    }
                }
            }
            Loader {
                id: loader
                anchors.fill: !route.modal || route.ownBarrier ? parent : undefined
                anchors.centerIn: route.modal && !route.ownBarrier ? parent : undefined
                Component.onCompleted: {
                    if (route.isHome)
                        return
                    const properties = route.routeProperties
                    if ("appState" in properties && !properties.appState)
                        properties.appState = view.appState
                    setSource(route.routeComponent, properties)
                }
            }
        }
    }
}
