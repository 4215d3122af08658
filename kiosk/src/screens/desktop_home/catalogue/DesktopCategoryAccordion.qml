import QtQuick
import QtQuick.Controls
import Kiosk

// One category row: caret (when it has subcategories), icon and name.
// Tap selects; double tap or the caret toggles.
Rectangle {
    id: row

    required property KioskAppState appState
    required property CategoryListModel categoryModel
    required property int index
    required property var categoryId
    required property string name
    required property string iconData
    required property string iconSource
    required property int indent
    required property bool hasChildren
    required property bool expanded
    required property bool selected

    objectName: "categoryRow_" + categoryId
    implicitHeight: 40
    implicitWidth: content.implicitWidth + indent + 16
    activeFocusOnTab: true
    color: selected ? Qt.rgba(appState.theme.primary.r, appState.theme.primary.g, appState.theme.primary.b, 0.25)
         : hover.hovered ? Qt.rgba(appState.theme.primary.r, appState.theme.primary.g, appState.theme.primary.b, 0.10)
         : "transparent"

    // The full name, even when the label is cut; whether the row is
    // expanded is said in its description (Qt Quick cannot set that state).
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: !hasChildren ? "" : expanded ? qsTranslate("Kiosk", "Expanded") : qsTranslate("Kiosk", "Collapsed")
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: categoryModel.select(index)
    Keys.onReturnPressed: categoryModel.select(index)
    Keys.onSpacePressed: categoryModel.select(index)
    Keys.onRightPressed: if (hasChildren && !expanded) categoryModel.toggle(index)
    Keys.onLeftPressed: if (hasChildren && expanded) categoryModel.toggle(index)

    // The primary colour for the caret and a selected name, made readable
    // on the row as drawn (its tint over the page).
    readonly property color accent: appState.theme.readableOn(appState.theme.primary, Qt.tint(appState.theme.background, color))

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: row.appState.theme.focusRing
        visible: row.activeFocus
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    MouseArea {
        anchors.fill: parent
        onClicked: row.categoryModel.select(row.index)
        onDoubleClicked: row.categoryModel.toggle(row.index)
    }

    Row {
        id: content
        anchors { left: parent.left; leftMargin: row.indent + 8; verticalCenter: parent.verticalCenter }
        Item {
            width: row.hasChildren ? 24 : 24
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            Image {
                visible: row.hasChildren
                width: 16; height: 16
                sourceSize: Qt.size(16, 16)
                source: "image://icon/" + (row.expanded ? "caret--down" : "caret--right") + "?color="
                        + encodeURIComponent(row.accent)
                Accessible.role: Accessible.Button
                Accessible.name: row.expanded ? qsTranslate("Kiosk", "Collapse") : qsTranslate("Kiosk", "Expand")
                Accessible.checkable: true
                Accessible.checked: row.expanded
                Accessible.onPressAction: row.categoryModel.toggle(row.index)
                Accessible.onToggleAction: row.categoryModel.toggle(row.index)
                MouseArea {
                    // Toggles without selecting.
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: row.categoryModel.toggle(row.index)
                }
            }
        }
        CategoryLabel {
            appState: row.appState
            name: row.name
            iconData: row.iconData
            iconSource: row.iconSource
            color: row.selected ? row.accent : row.appState.theme.onBackground
        }
    }
}
