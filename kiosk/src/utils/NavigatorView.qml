import QtQuick
import Kiosk

// Draws the navigator's routes: the home screen at the bottom, every further
// route above it; a modal route is centred over a dimmed background that
// takes the clicks.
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

            Rectangle {
                anchors.fill: parent
                visible: route.modal
                color: "#66000000"
                MouseArea { anchors.fill: parent }
            }
            Loader {
                active: route.modal
                anchors.centerIn: parent
                Component.onCompleted: if (route.modal) setSource(route.component, route.properties)
            }
            Loader {
                active: !route.modal
                anchors.fill: parent
                Component.onCompleted: if (!route.modal) setSource(route.component, route.properties)
            }
        }
    }
}
