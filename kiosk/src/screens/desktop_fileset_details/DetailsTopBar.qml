import QtQuick
import Kiosk

// The details page's top bar: "Back" on the left; the fileset's actions,
// "Reinstall" and "Go to App Store" on the right once loaded.
Item {
    id: bar

    required property KioskAppState appState
    required property DesktopFilesetDetailsScreenState pageState
    // The action area of the fileset, given by the page.
    property Component actionArea: null

    objectName: "detailsTopBar"
    height: 80

    BackButton {
        anchors.verticalCenter: parent.verticalCenter
        appState: bar.appState
        onClicked: bar.pageState.back()
    }

    Row {
        objectName: "detailsActions"
        visible: !bar.pageState.loading
        anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
        spacing: 16
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            active: bar.pageState.hasDetails && bar.actionArea !== null
            sourceComponent: bar.actionArea
        }
        OutlinedActionButton {
            objectName: "reinstallButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.pageState.showReinstall
            appState: bar.appState
            iconName: "reset"
            text: qsTranslate("Kiosk", "Reinstall")
            onClicked: bar.pageState.reinstall()
        }
        OutlinedActionButton {
            objectName: "appStoreButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.pageState.showAppStore
            appState: bar.appState
            width: 175
            iconName: "reset2"
            text: qsTranslate("Kiosk", "Go to App Store")
            onClicked: bar.pageState.goToAppStore()
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: bar.appState.theme.customColors.neutralBorder
    }
}
