import QtQuick
import Kiosk

// Draws the navigator's routes: the home screen at the bottom, every further
// route above it; a modal route is centred over a dimmed background that
// takes the clicks.
//
// Dialog routes may ask for a transparent barrier ("barrierTransparent") and
// to close on a click beside them ("barrierDismissible"); a property
// "appState" left empty is filled in with the application state.
Item {
    id: view

    required property KioskAppState appState
    required property Component homeScreen

    Loader {
        anchors.fill: parent
        sourceComponent: view.homeScreen
    }

    Repeater {
        model: view.appState.navigator.depth > 1 ? view.appState.navigator.depth - 1 : 0
        delegate: Item {
            id: route
            required property int index
            readonly property int routeIndex: index + 1
            readonly property bool modal: view.appState.navigator.isModalAt(routeIndex)
            readonly property url component: view.appState.navigator.componentAt(routeIndex)
            readonly property var properties: view.appState.navigator.propertiesAt(routeIndex)
            anchors.fill: parent

            function propertiesWithAppState() {
                const filled = route.properties
                if ("appState" in filled && !filled.appState)
                    filled.appState = view.appState
                return filled
            }

            Rectangle {
                anchors.fill: parent
                visible: route.modal
                color: route.properties.barrierTransparent === true ? "transparent" : "#66000000"
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (route.properties.barrierDismissible === true
                                && route.routeIndex === view.appState.navigator.depth - 1)
                            view.appState.navigator.pop()
                    }
                }
            }
            Loader {
                active: route.modal
                anchors.centerIn: parent
                Component.onCompleted: if (route.modal) setSource(route.component, route.propertiesWithAppState())
            }
            Loader {
                active: !route.modal
                anchors.fill: parent
                Component.onCompleted: if (!route.modal) setSource(route.component, route.propertiesWithAppState())
            }
        }
    }
}
