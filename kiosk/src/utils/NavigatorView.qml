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

    Repeater {
        model: view.appState.navigator.depth > 1 ? view.appState.navigator.depth - 1 : 0
        delegate: Item {
            id: route
            required property int index
            readonly property int routeIndex: index + 1
            readonly property bool modal: view.appState.navigator.isModalAt(routeIndex)
            // A dialog that sets "ownBarrier" fills the view and draws its
            // own background and handles clicks beside it.
            readonly property bool ownBarrier: loader.item !== null && loader.item.ownBarrier === true
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                visible: route.modal && !route.ownBarrier
                color: "#80000000"
                MouseArea { anchors.fill: parent }
            }
            Loader {
                id: loader
                anchors.fill: !route.modal || route.ownBarrier ? parent : undefined
                anchors.centerIn: route.modal && !route.ownBarrier ? parent : undefined
                Component.onCompleted: setSource(view.appState.navigator.componentAt(parent.routeIndex),
                                                 view.appState.navigator.propertiesAt(parent.routeIndex))
            }
        }
    }
}
