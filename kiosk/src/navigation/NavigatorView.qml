import QtQuick
import QtQuick.Window
import Kiosk

// Draws the navigator's routes: the home screen at the bottom, every further
// route above it (dialogs over a dimmed background).
//
// Only the top route takes keys, clicks and a screen reader's attention:
// everything below it is disabled and hidden, so Tab cannot leave it and
// assistive technology does not report the covered controls; what dialogs
// leave in sight below them is drawn as a live picture (RoutePicture). A
// route takes the focus when it opens (its "initialFocus" item, or its first
// control) and hands it back to the control that had it when the route
// closes.
Item {
    id: view

    required property KioskAppState appState
    required property Component homeScreen
    readonly property int depth: appState.navigator.depth

    // Whether the route at index is in sight: only dialogs are above it.
    function inSightAt(index) {
        for (let i = index + 1; i < depth; ++i) {
            if (!appState.navigator.isModalAt(i))
                return false
        }
        return true
    }

    // Focuses the item once the routes have settled; when it went away
    // meanwhile (a button replaced by a progress indicator), the nearest
    // control around it; when that is gone too, the top route's first one.
    function returnFocus(item) {
        Qt.callLater(function() {
            for (let up = item; up; up = up.parent) {
                if (up.enabled && up.visible && (up === item || up.activeFocusOnTab)) {
                    up.forceActiveFocus(Qt.TabFocusReason)
                    return
                }
            }
            view.focusTop()
        })
    }

    function focusTop() {
        for (let i = routes.count - 1; i >= 0; --i) {
            const route = routes.itemAt(i)
            if (route && route.isTop) {
                route.takeFocus()
                return
            }
        }
        if (view.depth <= 1)
            view.focusWithin(home)
    }

    // Focuses the container's "initialFocus" item when it has one, else its
    // first control in Tab order; false when it holds none.
    function focusWithin(container) {
        const content = container.item
        const wanted = content ? content.initialFocus : undefined
        if (wanted && wanted.enabled && wanted.visible) {
            wanted.forceActiveFocus(Qt.TabFocusReason)
            return true
        }
        const first = container.nextItemInFocusChain(true)
        if (!first || !view.contains(container, first))
            return false
        first.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    function contains(container, item) {
        for (let up = item; up; up = up.parent) {
            if (up === container)
                return true
        }
        return false
    }

    // A control that hides while it has the focus (a button that gives way
    // to a progress indicator) would keep taking keys unseen: the focus
    // moves to the nearest control around it, else to the page's first.
    property Item focusedControl: null
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() { view.focusedControl = view.Window.activeFocusItem }
    }
    Connections {
        target: view.focusedControl
        function onVisibleChanged() {
            const hidden = view.focusedControl
            if (hidden && !hidden.visible)
                Qt.callLater(view.moveFocusFrom, hidden)
        }
    }
    function moveFocusFrom(hidden) {
        if (!hidden || hidden.visible || view.Window.activeFocusItem !== hidden)
            return
        for (let up = hidden.parent; up; up = up.parent) {
            if (up.activeFocusOnTab && up.visible && up.enabled) {
                up.forceActiveFocus(Qt.TabFocusReason)
                return
            }
            if (up.holdsPage === true && view.focusWithin(up))
                return
        }
    }

    RoutePicture {
        id: homePicture
        route: home
        covered: view.depth > 1 && view.inSightAt(0)
    }
    Loader {
        id: home
        // Holds a page: where a hidden control's focus falls back to.
        readonly property bool holdsPage: true
        anchors.fill: parent
        sourceComponent: view.homeScreen
        enabled: view.depth <= 1
        visible: view.depth <= 1 || (homePicture.covered && !homePicture.replacesRoute)
    }

    // One delegate per route (the navigator is a list model): a route
    // that comes or goes leaves the views of the others untouched.
    Repeater {
        id: routes
        model: view.appState.navigator
        delegate: Item {
            id: layer
            required property int index
            required property url routeComponent
            required property var routeProperties
            required property bool routeModal
            // The first route is the home screen, drawn by the loader above.
            readonly property bool isHome: index === 0
            readonly property bool isTop: !isHome && index === view.depth - 1
            anchors.fill: parent

            function takeFocus() { route.takeFocus() }

            RoutePicture {
                id: picture
                route: route
                covered: !layer.isHome && !layer.isTop && view.inSightAt(layer.index)
            }

            FocusScope {
                id: route
                readonly property bool isHome: layer.isHome
                readonly property bool isTop: layer.isTop
                readonly property bool modal: layer.routeModal
                readonly property var routeProperties: layer.routeProperties
                readonly property url routeComponent: layer.routeComponent
                // A dialog whose item sets "ownBarrier" fills the view, draws its
                // own background and handles clicks beside it.
                readonly property bool ownBarrier: loader.item !== null && loader.item.ownBarrier === true
                // The control that had the focus when this route opened.
                property Item opener: null
                anchors.fill: parent
                visible: isTop || (picture.covered && !picture.replacesRoute)
                enabled: isTop

                function takeFocus() {
                    if (!view.focusWithin(loader))
                        route.forceActiveFocus(Qt.TabFocusReason)
                }

                Component.onCompleted: if (!isHome) opener = view.Window.activeFocusItem
                Component.onDestruction: if (!isHome) view.returnFocus(opener)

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
                            if (route.routeProperties.barrierDismissible === true && route.isTop)
                                view.appState.navigator.pop()
                        }
                    }
                }
                Loader {
                    id: loader
                    readonly property bool holdsPage: true
                    focus: true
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
                    onLoaded: Qt.callLater(function() { if (route.isTop) route.takeFocus() })
                }
            }
        }
    }
}
