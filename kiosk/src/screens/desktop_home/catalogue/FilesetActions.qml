import QtQuick
import QtQuick.Controls
import Kiosk

// The action area of a card: what can be done with the fileset now.
Item {
    id: area

    required property KioskAppState appState
    required property DesktopHomeScreenState state
    required property var revisionId
    required property string actionKind
    required property string actionLabel
    required property bool actionEnabled
    required property bool actionSecondStyle
    required property var splitActions
    // Whether Tab reaches the buttons.
    property bool tabbable: true

    readonly property bool pressable: actionKind === "install" || actionKind === "uninstall"
    // Nothing can be done with the catalogue shown while the daemon is away.
    readonly property bool usable: pressable && actionEnabled && !state.readOnly
    // The primary colour as text on an outlined (surface) button.
    readonly property color outlinedText: appState.theme.readableOn(appState.theme.primary, appState.theme.surface)
    readonly property string buttonIcon: actionKind === "install" ? "download"
                                       : actionKind === "uninstall" && splitActions.length === 0 ? "trash-can" : ""

    objectName: "action-" + revisionId
    implicitWidth: 140
    implicitHeight: 32

    function press() {
        if (actionKind === "install")
            state.install(revisionId)
        else if (actionKind === "uninstall")
            state.uninstall(revisionId)
    }

    // A click on a disabled button stops here: it does not open the details.
    MouseArea {
        anchors.fill: parent
        enabled: !area.usable || area.actionKind === "requesting"
        cursorShape: Qt.ArrowCursor
    }
    Row {
        visible: area.actionKind === "requesting"
        Accessible.role: Accessible.Indicator
        Accessible.name: area.actionLabel
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        BusyIndicator { width: 32; height: 32; running: parent.visible }
        Text {
            objectName: "requestingText"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: area.actionLabel
            color: area.appState.theme.onBackground
            font.family: area.appState.theme.fontFamily
            font.pixelSize: area.appState.theme.bodyMedium
        }
    }
    FilesetAction {
        objectName: "actionButton"
        visible: area.actionKind !== "requesting" && area.splitActions.length === 0
        anchors.fill: parent
        appState: area.appState
        text: area.actionLabel
        iconName: area.buttonIcon
        available: area.usable
        tabbable: area.tabbable
        backgroundColor: area.actionKind === "install" ? area.appState.theme.primary : area.appState.theme.surface
        textColor: area.actionKind === "install" ? area.appState.theme.onPrimary : area.outlinedText
        iconColor: area.actionKind === "install" ? area.appState.theme.onPrimary : area.outlinedText
        borderColor: area.actionKind === "install" ? area.appState.theme.primary : area.appState.theme.primary
        onClicked: area.press()
    }
    SplitButton {
        objectName: "actionSplitButton"
        visible: area.actionKind !== "requesting" && area.splitActions.length > 0
        anchors.fill: parent
        appState: area.appState
        text: area.actionLabel
        icon: area.buttonIcon
        mainEnabled: area.usable
        menuEnabled: !area.state.readOnly
        tabbable: area.tabbable
        secondStyle: area.actionSecondStyle
        entries: area.splitActions
        onPressed: area.press()
        onEntryChosen: kind => area.state.splitAction(area.revisionId, kind)
    }
}
