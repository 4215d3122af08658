import QtQuick
import QtQuick.Controls
import Kiosk

// A drop-down of the top bar: entries {label, icon}, outlined, no underline.
ComboBox {
    id: box

    required property KioskAppState appState

    implicitWidth: 167
    implicitHeight: 36
    textRole: "label"
    focusPolicy: Qt.StrongFocus
    Accessible.name: displayText
    Accessible.onPressAction: popup.visible ? popup.close() : popup.open()
    // Space opens the list (the control's own key); Enter opens it too (on
    // release, as Space does), and chooses the highlighted entry while it is
    // open.
    property bool openOnRelease: false
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !popup.visible) {
            openOnRelease = true
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    Keys.onReleased: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && openOnRelease) {
            openOnRelease = false
            popup.open()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    delegate: ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        width: box.width
        highlighted: box.highlightedIndex === index
        text: entry.modelData.label // the accessible name; the row below draws it
        // Chosen through the accessibility bus as by a click.
        Accessible.onPressAction: {
            box.popup.close()
            box.activated(index)
        }
        contentItem: Row {
            spacing: 8
            Image {
                visible: entry.modelData.icon !== undefined && entry.modelData.icon !== ""
                width: 24; height: 24
                sourceSize: Qt.size(24, 24)
                source: visible ? "image://icon/" + entry.modelData.icon + "?color="
                                  + encodeURIComponent(entry.highlighted ? box.appState.theme.onPrimary : box.appState.theme.secondary) : ""
            }
            Text {
                textFormat: Text.PlainText
                text: entry.modelData.label
                color: entry.highlighted ? box.appState.theme.onPrimary : box.appState.theme.onBackground
                anchors.verticalCenter: parent.verticalCenter
                font.family: box.appState.theme.fontFamily
                font.pixelSize: box.appState.theme.bodyMedium
            }
        }
    }
    contentItem: Row {
        leftPadding: 8
        spacing: 8
        Image {
            readonly property var current: box.currentIndex >= 0 && box.model ? box.model[box.currentIndex] : undefined
            visible: current !== undefined && current.icon !== undefined && current.icon !== ""
            width: 20; height: 20
            anchors.verticalCenter: parent.verticalCenter
            sourceSize: Qt.size(20, 20)
            source: visible ? "image://icon/" + current.icon + "?color=" + encodeURIComponent(box.appState.theme.secondary) : ""
        }
        Text {
            textFormat: Text.PlainText
            text: box.displayText
            color: box.appState.theme.onBackground
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            width: box.width - 64
            font.family: box.appState.theme.fontFamily
            font.pixelSize: box.appState.theme.bodyMedium
        }
    }
    // The open list: the surface colour, framed like the field.
    popup.background: Rectangle {
        color: box.appState.theme.surface
        border.color: box.appState.theme.outline
        Rectangle {
            z: -1
            x: 1; y: 1
            width: parent.width
            height: parent.height
            color: "#000000"
            opacity: 0.2
        }
    }
    background: Rectangle {
        radius: 8
        color: box.appState.theme.surface
        border.color: box.visualFocus ? box.appState.theme.primaryText : box.appState.theme.outline
    }
}
