import QtQuick

// One window button of the caption bar.
Rectangle {
    id: button

    signal clicked()
    property color hoverColor: "#E5E5E5"
    readonly property bool hovered: hover.hovered

    width: 46
    height: parent ? parent.height : 32
    color: hover.hovered ? hoverColor : "transparent"

    HoverHandler { id: hover }
    TapHandler { onTapped: button.clicked() }
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()
}
