import QtQuick
import Kiosk

// The branding logo at a given height: the Base64 image, the custom file or
// the built-in logo; a loading placeholder while a "path:" reference is
// unresolved.
Item {
    id: logo

    required property KioskAppState appState
    property int logoHeight: 42

    objectName: "logo"
    implicitHeight: logoHeight
    implicitWidth: appState.logoPlaceholder ? 137 : image.implicitWidth

    Rectangle {
        objectName: "logoPlaceholder"
        visible: logo.appState.logoPlaceholder
        width: 137
        height: 42
        radius: 4
        color: logo.appState.theme.customColors.placeholderBase
    }

    Image {
        id: image
        visible: !logo.appState.logoPlaceholder
        height: logo.logoHeight
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        cache: false
        sourceSize.height: logo.logoHeight
        source: logo.appState.logoPlaceholder ? "" : "image://logo/" + logo.appState.logoGeneration
    }
}
