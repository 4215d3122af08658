import QtQuick
import QtQuick.Controls
import Kiosk

// One card of the grid. Clicking it opens the details.
Rectangle {
    id: card

    required property KioskAppState appState
    required property DesktopHomeScreenState state
    required property int index
    required property var revisionId
    required property string title
    required property string categoryName
    required property string iconSource
    required property var plainDescription
    required property string rebootMode
    required property bool updateHint
    required property bool emphasised
    required property string problemHint
    required property string problemText
    required property string actionKind
    required property string actionLabel
    required property bool actionEnabled
    required property bool actionSecondStyle
    required property var splitActions
    required property string statusName

    // Whether Tab reaches this card and its buttons.
    property bool tabbable: true
    readonly property color secondary: appState.theme.secondary
    readonly property color secondaryText: appState.theme.secondaryText

    objectName: "filesetCard_" + revisionId
    radius: 8
    border.width: 1
    // An emphasised card's frame is a tint of the primary colour, stronger
    // on a dark page so that it stands out as much as on a light one.
    border.color: emphasised ? Qt.rgba(appState.theme.primary.r, appState.theme.primary.g, appState.theme.primary.b, appState.theme.dark ? 0.6 : 0.2)
                             : appState.theme.outline
    color: hover.hovered ? appState.theme.hover : "transparent"
    // Qt refuses to take an item out of the Tab order while it has the focus.
    activeFocusOnTab: tabbable || activeFocus
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: categoryName !== "" ? categoryName + ", " + statusName : statusName
    Accessible.onPressAction: state.openDetails(revisionId)
    Keys.onReturnPressed: state.openDetails(revisionId)
    Keys.onSpacePressed: state.openDetails(revisionId)

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    MouseArea {
        anchors.fill: parent
        onClicked: card.state.openDetails(card.revisionId)
    }

    FocusRing { appState: card.appState; shown: card.activeFocus }

    Item {
        id: firstRow
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        height: 54

        CustomNetworkImage {
            id: icon
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            size: 54
            source: card.iconSource
        }
        Column {
            anchors { left: icon.right; leftMargin: 8; right: hints.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
            Text {
                objectName: "cardTitle"
                textFormat: Text.PlainText
                width: parent.width
                text: card.title
                elide: Text.ElideRight
                color: card.appState.theme.onBackground
                font.family: card.appState.theme.fontFamily
                font.pixelSize: card.appState.theme.bodyLarge
                font.weight: 600
            }
            Text {
                textFormat: Text.PlainText
                visible: card.categoryName !== ""
                width: parent.width
                text: card.categoryName
                elide: Text.ElideRight
                color: card.secondaryText
                font.family: card.appState.theme.fontFamily
                font.pixelSize: card.appState.theme.bodySmall
            }
        }
        Row {
            id: hints
            anchors { right: actions.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            HintIcon {
                visible: card.rebootMode !== ""
                appState: card.appState
                icon: card.rebootMode === "hard" ? "reboot--hard" : "reboot--soft"
                iconColor: card.secondary
                accessibleName: "restart"
                toolTipText: card.rebootMode === "hard" ? qsTranslate("Kiosk", "Device will restart during installation")
                                                        : qsTranslate("Kiosk", "This installation requires a restart of the device")
            }
            HintIcon {
                objectName: "updateHint"
                visible: card.updateHint
                appState: card.appState
                icon: "update-now"
                iconColor: card.appState.theme.primaryText
                accessibleName: "information"
                toolTipText: qsTranslate("Kiosk", "Update available")
            }
            HintIcon {
                objectName: "problemHint"
                visible: card.problemHint !== ""
                appState: card.appState
                icon: card.problemHint === "error" ? "warning--alt" : "information"
                iconColor: card.problemHint === "error" ? card.appState.theme.error : card.secondary
                accessibleName: card.problemHint
                toolTipText: card.problemText
            }
        }
        FilesetActions {
            id: actions
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 140
            appState: card.appState
            state: card.state
            revisionId: card.revisionId
            actionKind: card.actionKind
            actionLabel: card.actionLabel
            actionEnabled: card.actionEnabled
            actionSecondStyle: card.actionSecondStyle
            splitActions: card.splitActions
            tabbable: card.tabbable
        }
    }
    Item {
        anchors { left: parent.left; right: parent.right; top: firstRow.bottom; topMargin: 8; margins: 8 }
        height: 52
        Text {
            objectName: "cardDescription"
            textFormat: Text.PlainText
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            text: card.plainDescription === undefined || card.plainDescription === null
                  ? qsTranslate("Kiosk", "No Description") : card.plainDescription
            color: card.plainDescription === undefined || card.plainDescription === null ? card.secondaryText : card.appState.theme.onBackground
            font.family: card.appState.theme.fontFamily
            font.pixelSize: card.appState.theme.bodyMedium
        }
    }
}
