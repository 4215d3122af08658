import QtQuick
import QtQuick.Controls
import Kiosk

// The information page: device, server, organisation and boosters, the
// privacy note, the kiosk's version, the "Verify Device" button and
// "Collect logs" with where its archive went.
Rectangle {
    id: screen

    property ScreenServices services: typeof screenServices !== "undefined" ? screenServices : null
    readonly property KioskAppState appState: services ? services.appState : null
    property int refreshInterval: 2000

    objectName: "desktopInformationScreen"
    color: appState ? appState.theme.background : palette.window

    DesktopInformationScreenState {
        id: screenState
        services: screen.services
        refreshInterval: screen.refreshInterval
    }
    Component.onCompleted: screenState.start()

    Item {
        id: topBar
        objectName: "informationTopBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 80
        BackButton {
            anchors.verticalCenter: parent.verticalCenter
            appState: screen.appState
            onClicked: screenState.back()
        }
        Row {
            anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
            spacing: 16
            // Collecting logs helps most when the page cannot load: always shown.
            CollectLogsButton {
                id: collectLogs
                appState: screen.appState
                services: screen.services
                clientVersion: screenState.clientVersion
            }
            Loader {
                active: !screenState.loading && !screenState.failed
                sourceComponent: VerifyButton {
                    appState: screen.appState
                    services: screen.services
                }
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: screen.appState.theme.customColors.neutralBorder
        }
    }

    Text {
        id: collectResult
        objectName: "collectLogsResult"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; leftMargin: 24; rightMargin: 24; topMargin: visible ? 12 : 0 }
        visible: text.length > 0
        height: visible ? implicitHeight : 0
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        text: collectLogs.collectState.resultText
        color: collectLogs.collectState.failed ? screen.appState.theme.error : screen.appState.theme.onBackground
        font.family: screen.appState.theme.fontFamily
        font.pixelSize: screen.appState.theme.bodyMedium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    NoConnectionMessage {
        id: banner
        objectName: "informationConnectionMessage"
        anchors { left: parent.left; right: parent.right; top: collectResult.bottom; margins: 24 }
        visible: screen.services ? screen.services.showConnectionMessage : false
        height: visible ? implicitHeight : 0
        appState: screen.appState
        clientConnectionFailed: screen.services ? screen.services.clientConnectionFailed : false
    }

    FailedToLoadData {
        objectName: "informationFailed"
        anchors.centerIn: parent
        visible: screenState.failed
        appState: screen.appState
        clientConnectionFailed: screen.services ? screen.services.clientConnectionFailed : false
    }

    Flickable {
        id: scroller
        visible: !screenState.failed
        anchors { left: parent.left; right: parent.right; top: banner.bottom; bottom: parent.bottom; topMargin: 8 }
        contentHeight: content.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CustomScrollbar { appState: screen.appState }

        BusyIndicator {
            objectName: "informationSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 80
            running: screenState.loading
            visible: screenState.loading
        }

        Column {
            id: content
            objectName: "informationContent"
            visible: !screenState.loading
            x: 24
            width: scroller.width - 48
            spacing: 24

            Grid {
                id: grid
                columns: 2
                spacing: 24
                readonly property real cellWidth: (content.width - 24) / 2
                readonly property real firstRowHeight: Math.max(deviceTable.implicitHeight, serverTable.implicitHeight)
                readonly property real secondRowHeight: Math.max(company.implicitHeight, boosters.implicitHeight)

                DesktopInformationTable {
                    id: deviceTable
                    objectName: "deviceTable"
                    width: grid.cellWidth; height: grid.firstRowHeight
                    appState: screen.appState
                    icon: "information"
                    title: qsTranslate("Kiosk", "Device Information")
                    rows: screenState.deviceRows
                }
                DesktopInformationTable {
                    id: serverTable
                    objectName: "serverTable"
                    width: grid.cellWidth; height: grid.firstRowHeight
                    appState: screen.appState
                    icon: "bare-metal-server"
                    title: qsTranslate("Kiosk", "Server Information")
                    rows: screenState.serverRows
                }
                DesktopCompanyInformation {
                    id: company
                    width: grid.cellWidth; height: grid.secondRowHeight
                    appState: screen.appState
                    pageState: screenState
                }
                DesktopInformationTable {
                    id: boosters
                    objectName: "boosters"
                    width: grid.cellWidth; height: grid.secondRowHeight
                    appState: screen.appState
                    icon: "rocket"
                    title: qsTranslate("Kiosk", "Boosters")

                    Column {
                        width: parent.width
                        padding: 16
                        spacing: 8
                        Repeater {
                            model: screenState.boosters
                            delegate: Text {
                                required property string modelData
                                textFormat: Text.PlainText
                                text: modelData
                                color: screen.appState.theme.onBackground
                                font.family: screen.appState.theme.fontFamily
                                font.pixelSize: screen.appState.theme.bodyMedium
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: screenState.boosters.length === 0
                            width: parent.width - 32
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTranslate("Kiosk", "Boosters are not configured for this client")
                            color: screen.appState.theme.onBackground
                            font.family: screen.appState.theme.fontFamily
                            font.pixelSize: screen.appState.theme.bodyMedium
                        }
                    }
                }
            }

            DesktopFooter {
                width: content.width
                appState: screen.appState
                pageState: screenState
            }

            Item {
                width: content.width
                height: versionLine.implicitHeight
                Text {
                    id: versionLine
                    objectName: "versionLine"
                    textFormat: Text.PlainText
                    text: qsTranslate("Kiosk", "App Version: ") + screenState.appVersion + "    "
                          + qsTranslate("Kiosk", "Build Number: ") + screenState.buildNumber
                    color: screen.appState.theme.onBackground
                    font.family: screen.appState.theme.fontFamily
                    font.pixelSize: screen.appState.theme.bodySmall
                    font.weight: Font.Light
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    text: "© " + new Date().getFullYear() + " Zephrin"
                    color: screen.appState.theme.onBackground
                    font.family: screen.appState.theme.fontFamily
                    font.pixelSize: screen.appState.theme.bodySmall
                    font.weight: Font.Light
                }
            }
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
