import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kiosk

// The card grid (only visible cards exist), or the empty state, or a
// progress indicator while loading.
Item {
    id: list

    required property KioskAppState appState
    required property DesktopHomeScreenState state

    readonly property int columns: state.gridColumns(width - 24)
    readonly property real gridWidth: Math.min(width - 24, state.gridMaxWidth(width - 24))
    // The card that Tab reaches in the grid (the current one).
    readonly property Item focusTarget: grid.visible && grid.currentItem ? grid.currentItem.cardItem : null

    BusyIndicator {
        objectName: "gridLoading"
        anchors.centerIn: parent
        running: list.state.loading
        visible: running
    }

    Column {
        objectName: "emptyState"
        visible: !list.state.loading && list.state.itemCount === 0
        anchors.centerIn: parent
        spacing: 8
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48; height: 48
            sourceSize: Qt.size(48, 48)
            source: "image://icon/search--locate?color=" + encodeURIComponent(list.appState.theme.secondary)
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTranslate("Kiosk", "No search results found")
            color: list.appState.theme.onBackground
            font.bold: true
            font.family: list.appState.theme.fontFamily
            font.pixelSize: list.appState.theme.bodyLarge
        }
        Item { width: 1; height: 8 }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTranslate("Kiosk", "There are no items that match your search")
            color: list.appState.theme.onBackground
            font.family: list.appState.theme.fontFamily
            font.pixelSize: list.appState.theme.bodySmall
        }
    }

    GridView {
        id: grid
        objectName: "filesetGrid"
        visible: !list.state.loading && list.state.itemCount > 0
        anchors { top: parent.top; bottom: parent.bottom }
        x: Math.max(0, (list.width - 24 - list.gridWidth) / 2)
        width: list.gridWidth + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: (list.gridWidth + 16) / list.columns
        cellHeight: 154
        model: list.state.filesets
        // No reuse: a pooled card is only left undrawn, and a screen reader
        // would still read it beside the card now showing that row.
        reuseItems: false
        // Only the cards that exist can take the focus, so the grid is one
        // stop in the Tab order: Tab reaches the current card and its
        // buttons, the arrow keys move between cards, and the grid scrolls
        // the current card into view.
        keyNavigationEnabled: true
        activeFocusOnTab: false
        highlightFollowsCurrentItem: false
        // Only a keyboard move scrolls: a list refresh that shifts the
        // current card leaves the view where the mouse put it.
        onCurrentIndexChanged: if (currentIndex >= 0 && activeFocus) positionViewAtIndex(currentIndex, GridView.Contain)
        // A list that lost its current card starts again at the first one.
        function keepACurrentCard() {
            if (currentIndex < 0 || currentIndex >= count)
                currentIndex = count > 0 ? 0 : -1
        }
        Connections {
            target: list.state.filesets
            function onRowsInserted() { Qt.callLater(grid.keepACurrentCard) }
            function onRowsRemoved() { Qt.callLater(grid.keepACurrentCard) }
            function onModelReset() { Qt.callLater(grid.keepACurrentCard) }
        }
        delegate: FocusScope {
            id: cell
            required property int index
            required property var model
            readonly property Item cardItem: card
            width: grid.cellWidth
            height: grid.cellHeight
            focus: GridView.isCurrentItem
            onActiveFocusChanged: {
                if (activeFocus) {
                    grid.currentIndex = index
                    grid.positionViewAtIndex(index, GridView.Contain)
                }
            }
            FilesetItem {
                id: card
                focus: true
                // Without a current card (the list changed under it) the
                // first one stands in.
                tabbable: cell.GridView.isCurrentItem || (grid.currentIndex < 0 && cell.index === 0)
                x: 0
                y: 0
                width: cell.width - 16
                height: cell.height - 16
                appState: list.appState
                state: list.state
                index: cell.index
                revisionId: cell.model.revisionId
                title: cell.model.title
                categoryName: cell.model.categoryName
                iconSource: cell.model.iconSource
                plainDescription: cell.model.plainDescription
                rebootMode: cell.model.rebootMode
                updateHint: cell.model.updateHint
                emphasised: cell.model.emphasised
                problemHint: cell.model.problemHint
                problemText: cell.model.problemText
                actionKind: cell.model.actionKind
                actionLabel: cell.model.actionLabel
                actionEnabled: cell.model.actionEnabled
                actionSecondStyle: cell.model.actionSecondStyle
                splitActions: cell.model.splitActions
                statusName: cell.model.statusName
            }
        }
        // A card's button that hides while it has the focus (a request in
        // progress) leaves the focus on the card's cell: hand it to the card.
        Connections {
            target: list.Window.window
            function onActiveFocusItemChanged() {
                const focused = list.Window.activeFocusItem
                if (focused && focused.cardItem)
                    focused.cardItem.forceActiveFocus(Qt.TabFocusReason)
            }
        }
        ScrollBar.vertical: CustomScrollbar { appState: list.appState; scrolledName: qsTranslate("Kiosk", "Items") }
    }
}
