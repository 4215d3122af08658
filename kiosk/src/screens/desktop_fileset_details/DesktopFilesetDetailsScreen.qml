import QtQuick
import QtQuick.Controls
import Kiosk

// The fileset details page, pushed above the home screen with the
// fileset's revision id ("filesetRevisionId").
Rectangle {
    id: screen

    property ScreenServices services: typeof screenServices !== "undefined" ? screenServices : null
    readonly property KioskAppState appState: services ? services.appState : null
    property var filesetRevisionId: -1
    property int crossFadeDuration: 100

    objectName: "desktopFilesetDetailsScreen"
    color: appState ? appState.theme.background : palette.window

    DesktopFilesetDetailsScreenState {
        id: screenState
        services: screen.services
        filesetRevisionId: screen.filesetRevisionId
        crossFadeDuration: screen.crossFadeDuration
    }
    // The first fetch runs after the first frame.
    Component.onCompleted: Qt.callLater(screenState.start)

    DetailsTopBar {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        appState: screen.appState
        pageState: screenState
        actionArea: screen.services && screen.services.homeState ? actionAreaComponent : null
    }

    // The fileset's action area: the home screen's action flows, the main
    // button only.
    Component {
        id: actionAreaComponent
        FilesetActions {
            width: 140
            height: 32
            appState: screen.appState
            state: screen.services.homeState
            revisionId: screenState.filesetRevisionId
            actionKind: screenState.actionKind
            actionLabel: screenState.actionLabel
            actionEnabled: screenState.actionEnabled
            actionSecondStyle: screenState.actionSecondStyle
            splitActions: []
        }
    }

    NoConnectionMessage {
        id: banner
        objectName: "detailsConnectionMessage"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; margins: 24 }
        visible: screen.services ? screen.services.showConnectionMessage : false
        height: visible ? implicitHeight : 0
        appState: screen.appState
        clientConnectionFailed: screen.services ? screen.services.clientConnectionFailed : false
        offlineText: screen.services && screen.services.homeState ? screen.services.homeState.offlineText : ""
    }

    BusyIndicator {
        objectName: "detailsSpinner"
        anchors.centerIn: parent
        running: screenState.loading
        visible: screenState.loading
    }

    FailedToLoadData {
        objectName: "detailsFailed"
        anchors.centerIn: parent
        visible: !screenState.loading && screenState.failed
        appState: screen.appState
        clientConnectionFailed: screen.services ? screen.services.clientConnectionFailed : false
    }

    Flickable {
        id: scroller
        visible: !screenState.loading && !screenState.failed && screenState.hasDetails
        anchors { left: parent.left; right: parent.right; top: banner.bottom; bottom: parent.bottom; topMargin: 8 }
        contentHeight: details.implicitHeight + 16 + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CustomScrollbar { appState: screen.appState }

        FilesetDetails {
            id: details
            x: 24; y: 16
            width: scroller.width - 48
            appState: screen.appState
            pageState: screenState
        }
    }

    SnackBarHost {
        visible: screen.services && screen.services.snackBars ? screen.services.snackBars.showing : false
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 24 }
        appState: screen.appState
        snackBars: screen.services ? screen.services.snackBars : null
        z: 10
    }
}
