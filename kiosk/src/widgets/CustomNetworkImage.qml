import QtQuick
import Kiosk

// A square image: the given source (a received icon's bytes through the
// "received-icon" image provider, or a web address) faded in over the
// placeholder, else the placeholder.
Item {
    id: root

    property string source
    property string placeholder: "qrc:/assets/images/app_icon.jpg"
    property int size: 54

    width: size
    height: size

    readonly property bool usable: /^image:\/\/received-icon\//.test(source) || /^https?:\/\//i.test(source)

    Image {
        anchors.fill: parent
        source: root.placeholder
        sourceSize: Qt.size(root.size, root.size)
        visible: !root.usable || picture.status !== Image.Ready
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    Image {
        id: picture
        objectName: "networkImage"
        anchors.fill: parent
        source: root.usable ? root.source : ""
        sourceSize: Qt.size(root.size * 2, root.size * 2)
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
