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

            // Dialog routes may ask for a transparent barrier
            // ("barrierTransparent") and to close on a click beside them
            // ("barrierDismissible"); a property "appState" left empty is
            // filled in with the application state.
            readonly property var routeProperties: view.appState.navigator.propertiesAt(routeIndex)
            Rectangle {
                anchors.fill: parent
                visible: parent.modal
                color: parent.routeProperties.barrierTransparent === true ? "transparent" : "#80000000"
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        const route = parent.parent
                        if (route.routeProperties.barrierDismissible === true
                                && route.routeIndex === view.appState.navigator.depth - 1)
                            view.appState.navigator.pop()
                    }
                }
            }
            Loader {
                anchors.fill: parent.modal ? undefined : parent
                anchors.centerIn: parent.modal ? parent : undefined
                Component.onCompleted: {
                    const properties = parent.routeProperties
                    if ("appState" in properties && !properties.appState)
                        properties.appState = view.appState
                    setSource(view.appState.navigator.componentAt(parent.routeIndex), properties)
                }
            }
        }
    }
}
