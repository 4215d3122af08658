import QtQuick
import Kiosk

// Icon (web address, built-in asset or Base64 data) and name of a category.
// A received icon comes as iconSource, checked by the category model: its
// web address or the "received-icon" image provider's address, else empty.
Row {
    id: label

    required property KioskAppState appState
    property string name
    property string iconData
    property string iconSource
    property color color: appState.theme.primaryText
    // Longer names are cut with an ellipsis; hovering shows them whole.
    property real maximumNameWidth: 160

    readonly property bool webIcon: /^https?:\/\//i.test(iconSource)
    readonly property bool assetIcon: /^assets\/icons\//.test(iconData)
    readonly property string assetName: assetIcon ? iconData.replace(/^assets\/icons\//, "").replace(/\.svg$/, "") : ""

    spacing: 8

    Item {
        width: 24
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        Image {
            id: picture
            anchors.fill: parent
            sourceSize: Qt.size(24, 24)
            fillMode: Image.PreserveAspectFit
            source: label.assetIcon ? "image://icon/" + label.assetName + "?color=" + encodeURIComponent(label.color)
                  : label.iconSource
            visible: status === Image.Ready
        }
        ShimmerWrapper {
            anchors.fill: parent
            appState: label.appState
            visible: label.webIcon && picture.status === Image.Loading
        }
        Image {
            anchors.fill: parent
            sourceSize: Qt.size(24, 24)
            visible: picture.status === Image.Error || picture.status === Image.Null
            source: visible ? "image://icon/data--categorical?color=" + encodeURIComponent(label.color) : ""
        }
    }
    OverflowingText {
        objectName: "categoryName"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, label.maximumNameWidth)
        appState: label.appState
        text: label.name
        color: label.color
        font.weight: 500
        Accessible.ignored: true
    }
}
