import QtQuick
import Kiosk

// Icon (web address, built-in asset or Base64 data) and name of a category.
Row {
    id: label

    required property KioskAppState appState
    property string name
    property string iconData
    property color color: appState.theme.primaryText
    // Longer names are cut with an ellipsis; hovering shows them whole.
    property real maximumNameWidth: 160

    readonly property bool webIcon: /^https?:\/\//.test(iconData)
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
                  : label.webIcon ? label.iconData
                  : label.iconData !== "" ? "data:image/png;base64," + label.iconData : ""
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
