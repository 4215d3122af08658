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
            required property int index
            readonly property int routeIndex: index + 1
            readonly property bool modal: view.appState.navigator.isModalAt(routeIndex)
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                visible: parent.modal
                color: "#80000000"
                MouseArea { anchors.fill: parent }
            }
            Loader {
                anchors.fill: parent.modal ? undefined : parent
                anchors.centerIn: parent.modal ? parent : undefined
                Component.onCompleted: setSource(view.appState.navigator.componentAt(parent.routeIndex),
                                                 view.appState.navigator.propertiesAt(parent.routeIndex))
            }
        }
    }
}
