import QtQuick
import QtQuick.Controls
import Kiosk

// A dialog's title row: optional icon, the title (two lines at most) and,
// when closable, a close icon that runs closeAction or closes the dialog.
Item {
    id: root

    required property KioskAppState appState
    property string title
    property string icon
    property color iconColor: appState.theme.primaryText
    property bool closable: false
    property var closeAction: null

    signal closeRequested()

    implicitHeight: Math.max(titleText.implicitHeight, 24)
    implicitWidth: 400

    Row {
        anchors.fill: parent
        spacing: 8
        Image {
            visible: root.icon !== ""
            width: 24; height: 24
            sourceSize: Qt.size(24, 24)
            anchors.verticalCenter: parent.verticalCenter
            source: root.icon === "" ? "" : "image://icon/" + root.icon + "?color=" + encodeURIComponent(root.iconColor)
        }
        OverflowingText {
            id: titleText
            appState: root.appState
            width: root.width - (root.icon !== "" ? 32 : 0) - (root.closable ? 32 : 0)
            text: root.title
            maximumLines: 2
            flexibleHeight: true
            font.pixelSize: 20
            font.weight: 600
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    IconButton {
        visible: root.closable
        appState: root.appState
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        iconName: "close"
        size: 24
        accessibleName: qsTranslate("Kiosk", "Close")
        onClicked: root.closeAction ? root.closeAction() : root.closeRequested()
    }
}
