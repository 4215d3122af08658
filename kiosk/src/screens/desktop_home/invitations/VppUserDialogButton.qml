import QtQuick
import Kiosk

// The invitations button at the end of the top bar (only where the theme's
// platform is macOS): a framed square with a dot while invitations wait.
Rectangle {
    id: button

    required property KioskAppState appState
    required property VppInvites invites
    signal openDialog()

    objectName: "vppUserDialogButton"
    width: 40
    height: 40
    radius: 4
    color: "transparent"
    border.color: appState.theme.tertiary
    activeFocusOnTab: visible
    Accessible.role: Accessible.Button
    Accessible.name: qsTranslate("Kiosk", "Organizations")
    Accessible.onPressAction: openDialog()
    Keys.onReturnPressed: openDialog()
    Keys.onEnterPressed: openDialog()
    Keys.onSpacePressed: openDialog()

    FocusRing { appState: button.appState; shown: button.activeFocus; radius: 6 }
    Image {
        anchors.centerIn: parent
        sourceSize: Qt.size(24, 24)
        source: "image://icon/events--alt?color=" + encodeURIComponent(button.appState.theme.secondary)
        Accessible.ignored: true
    }
    Rectangle {
        objectName: "vppInvitationsDot"
        visible: button.invites !== null && button.invites.hasInvitations
        width: 8
        height: 8
        radius: 4
        color: button.appState.theme.customColors.danger
        anchors { top: parent.top; right: parent.right; margins: 2 }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.openDialog()
    }
}
