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
    // Object names of the title text and the close icon, and the close
    // icon's accessible name.
    property string titleName
    property string closeName
    property string closeAccessibleName: qsTranslate("Kiosk", "Close")
    readonly property alias closeButton: closeIcon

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
            objectName: root.titleName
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
        id: closeIcon
        objectName: root.closeName
        visible: root.closable
        appState: root.appState
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        iconName: "close"
        iconColor: root.appState.theme.onBackground
        size: 24
        accessibleName: root.closeAccessibleName
        onClicked: root.closeAction ? root.closeAction() : root.closeRequested()
    }
}
