import QtQuick
import QtQuick.Controls
import Kiosk

// A main button with a drop-down of further actions (entries {kind, label,
// icon}). Main style: filled; second style: the surface colour.
Rectangle {
    id: split

    required property KioskAppState appState
    property string text
    property string icon
    property bool mainEnabled: true
    property bool secondStyle: false
    property var entries: []
    property bool menuEnabled: true
    // Whether Tab reaches the two buttons.
    property bool tabbable: true
    readonly property color primary: appState.theme.primary
    // The menu's entries exist from its opening to its closing: a card's
    // status changes often, its menu is seldom opened.
    property bool menuWanted: false

    signal pressed()
    signal entryChosen(string kind)

    // A menu left without entries or whose button goes away closes, so that
    // it never keeps the keyboard focus.
    onEntriesChanged: if (entries.length === 0) menu.close()
    onVisibleChanged: if (!visible) menu.close()

    implicitWidth: 138
    implicitHeight: 32
    radius: 8
    border.width: 1
    border.color: secondStyle ? appState.theme.secondary : primary
    color: secondStyle ? appState.theme.surface : Qt.rgba(primary.r, primary.g, primary.b, 0.9)

    AbstractButton {
        id: main
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: separator.left; margins: 1 }
        enabled: split.mainEnabled
        focusPolicy: split.tabbable || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: split.text
        Accessible.onPressAction: if (enabled) clicked()
        Keys.onReturnPressed: if (enabled) clicked()
        Keys.onEnterPressed: if (enabled) clicked()
        onClicked: split.pressed()
        background: Rectangle {
            radius: 8
            color: !split.mainEnabled ? split.appState.theme.disabledButton : split.secondStyle ? split.appState.theme.surface : split.primary
            Rectangle {
                // Square right corners.
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: 8
                color: parent.color
            }
            FocusRing { appState: split.appState; shown: main.visualFocus; radius: 4; anchors.margins: -2 }
        }
        contentItem: Row {
            spacing: 4
            leftPadding: 6
            Image {
                visible: split.icon !== ""
                width: 16; height: 16
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(16, 16)
                source: visible ? "image://icon/" + split.icon + "?color=" + encodeURIComponent(split.secondStyle ? split.appState.theme.secondary : split.appState.theme.onPrimary) : ""
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: main.availableWidth - (split.icon !== "" ? 26 : 6)
                elide: Text.ElideRight
                text: split.text
                color: split.secondStyle || !split.mainEnabled ? split.appState.theme.onBackground : split.appState.theme.onPrimary
                font.family: split.appState.theme.fontFamily
                font.pixelSize: split.appState.theme.bodyMedium
                font.weight: 500
            }
        }
        MouseArea { anchors.fill: parent; enabled: !main.enabled }
    }
    Rectangle {
        id: separator
        anchors { right: chevron.left; verticalCenter: parent.verticalCenter }
        width: 1
        height: 24
        color: split.secondStyle ? Qt.rgba(split.primary.r, split.primary.g, split.primary.b, 0.35)
                                 : Qt.rgba(split.appState.theme.onPrimary.r, split.appState.theme.onPrimary.g, split.appState.theme.onPrimary.b, 0.35)
    }
    AbstractButton {
        id: chevron
        objectName: "splitButtonActions"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom; margins: 1 }
        width: 28
        enabled: split.menuEnabled
        focusPolicy: split.tabbable || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
        hoverEnabled: true
        Accessible.role: Accessible.ButtonMenu
        Accessible.description: split.text
        Accessible.name: qsTranslate("Kiosk", "More Options")
        Accessible.onPressAction: if (enabled) clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: {
            split.menuWanted = true
            // Lay the new entries out now, so that the menu opens at its size.
            menu.contentItem.forceLayout()
            menu.open()
        }
        background: Rectangle {
            radius: 8
            color: !split.menuEnabled ? split.appState.theme.disabledButton : split.secondStyle ? split.appState.theme.surface : split.primary
            Rectangle {
                // Square left corners.
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: 8
                color: parent.color
            }
            FocusRing { appState: split.appState; shown: chevron.visualFocus; radius: 4; anchors.margins: -2 }
        }
        contentItem: Image {
            sourceSize: Qt.size(16, 16)
            fillMode: Image.Pad
            source: "image://icon/chevron--down?color=" + encodeURIComponent(split.secondStyle || !split.menuEnabled ? split.appState.theme.onBackground : split.appState.theme.onPrimary)
        }
        TooltipWrapper {
            appState: split.appState
            text: qsTranslate("Kiosk", "More Options")
            visible: chevron.hovered && !menu.visible
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    Menu {
        id: menu
        objectName: "splitButtonMenu"
        onClosed: split.menuWanted = false
        y: 36
        background: Rectangle {
            implicitWidth: 200
            radius: 8
            color: split.appState.theme.surface
            border.color: split.appState.theme.divider
        }
    }
    Instantiator {
        active: split.menuWanted
        model: split.entries
        delegate: MenuItem {
            id: menuEntry
            required property var modelData
            // The highlighted entry is drawn in the primary colour.
            readonly property bool marked: menuEntry.highlighted || menuEntry.down
            objectName: "menuEntry_" + modelData.kind
            implicitHeight: 48
            text: modelData.label
            Accessible.name: modelData.label
            Accessible.onPressAction: menuEntry.triggered()
            contentItem: Row {
                spacing: 8
                Image {
                    width: 18; height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    sourceSize: Qt.size(18, 18)
                    source: "image://icon/" + modelData.icon + "?color=" + encodeURIComponent(menuEntry.marked ? split.appState.theme.onPrimary : split.appState.theme.secondary)
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.label
                    color: menuEntry.marked ? split.appState.theme.onPrimary : split.appState.theme.onBackground
                    font.family: split.appState.theme.fontFamily
                    font.pixelSize: split.appState.theme.bodyMedium
                }
            }
            onTriggered: {
                // Closing the menu takes this entry's context away: keep
                // what the handler still needs.
                const kind = modelData.kind
                const button = split
                menu.close()
                button.entryChosen(kind)
            }
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
