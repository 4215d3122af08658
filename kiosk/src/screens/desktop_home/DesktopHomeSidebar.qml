import QtQuick
import QtQuick.Controls
import Kiosk

// The sidebar: category list (or a progress indicator while loading), the
// optional "Restart required" entry and "Device Info".
Item {
    id: sidebar

    required property KioskAppState appState
    required property DesktopHomeScreenState state

    BusyIndicator {
        anchors.centerIn: scroller
        running: sidebar.state.loading
        visible: running
    }

    MultiScrollbar {
        id: scroller
        objectName: "categoriesScroller"
        appState: sidebar.appState
        scrolledName: qsTranslate("Kiosk", "Categories")
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: entries.top }
        visible: !sidebar.state.loading

        ListView {
            id: categories
            objectName: "categoriesList"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            contentWidth: Math.max(width, widest)
            property real widest: 0
            model: sidebar.state.categories
            // Up and Down move between the rows (each is in the Tab order
            // too); the view keeps the focused row in sight.
            keyNavigationEnabled: true
            activeFocusOnTab: false
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: if (currentIndex >= 0 && activeFocus) positionViewAtIndex(currentIndex, ListView.Contain)
            delegate: DesktopCategoryAccordion {
                appState: sidebar.appState
                categoryModel: sidebar.state.categories
                width: categories.contentWidth
                focus: ListView.isCurrentItem
                onActiveFocusChanged: if (activeFocus) categories.currentIndex = index
                Component.onCompleted: categories.widest = Math.max(categories.widest, implicitWidth)
            }
            onCountChanged: widest = 0
            ScrollBar.vertical: scroller.verticalBar
            ScrollBar.horizontal: scroller.horizontalBar
        }
    }

    Column {
        id: entries
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        SidebarEntry {
            objectName: "restartRequiredEntry"
            visible: sidebar.state.restartRequired
            appState: sidebar.appState
            iconName: "reboot--hard"
            text: qsTranslate("Kiosk", "Restart required")
            accessibleName: qsTranslate("Kiosk", "Restart required")
            onActivated: sidebar.state.openRestartModal()
        }
        SidebarEntry {
            objectName: "deviceInfoEntry"
            appState: sidebar.appState
            iconName: "information"
            text: qsTranslate("Kiosk", "Device Info")
            accessibleName: qsTranslate("Kiosk", "Device Info")
            onActivated: sidebar.state.openDeviceInfo()
        }
    }
}
