import QtQuick
import QtQuick.Controls
import Kiosk

// The search box: the filter follows the text 300 ms after the last change;
// the clear icon empties it at once.
Rectangle {
    id: root

    required property KioskAppState appState
    required property DesktopHomeScreenState state

    implicitWidth: 167
    implicitHeight: 36
    radius: 8
    color: appState.theme.surface
    border.color: input.activeFocus ? appState.theme.primaryText : appState.theme.outline

    Image {
        id: searchIcon
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        sourceSize: Qt.size(16, 16)
        source: "image://icon/search?color=" + encodeURIComponent(root.appState.theme.secondary)
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTranslate("Kiosk", "Search")
    }
    TextField {
        id: input
        objectName: "searchField"
        anchors { left: searchIcon.right; right: clear.visible ? clear.left : parent.right; top: parent.top; bottom: parent.bottom; leftMargin: 4; rightMargin: 4 }
        placeholderText: qsTranslate("Kiosk", "Search")
        text: root.state.searchText
        background: null
        verticalAlignment: TextInput.AlignVCenter
        color: root.appState.theme.onBackground
        placeholderTextColor: root.appState.theme.secondaryText
        selectionColor: root.appState.theme.primary
        selectedTextColor: root.appState.theme.onPrimary
        font.family: root.appState.theme.fontFamily
        font.pixelSize: root.appState.theme.bodyMedium
        Accessible.name: qsTranslate("Kiosk", "Search")
        onTextEdited: root.state.searchTextEdited(text)
    }
    IconButton {
        id: clear
        objectName: "clearSearchButton"
        appState: root.appState
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        visible: root.state.searchNotEmpty
        iconName: "close"
        size: 16
        accessibleName: qsTranslate("Kiosk", "Clear search")
        onClicked: {
            input.clear()
            root.state.clearSearch()
        }
    }
}
