import QtQuick
import Kiosk

// A surface-coloured box with corners of 8 and a soft grey shadow.
Item {
    id: box

    property KioskAppState appState
    property int padding: 16
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.leftMargin: -1
        anchors.rightMargin: -1
        anchors.bottomMargin: -3
        radius: 9
        color: "#22000000"
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: box.appState ? box.appState.theme.surface : box.palette.base
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: box.padding
    }
}
