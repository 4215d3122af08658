import QtQuick
import Kiosk

// The branding logo at a given height: the Base64 image, the custom file or
// the built-in mark followed by the app name; a loading placeholder while a
// "path:" reference is unresolved.
Item {
    id: logo

    required property KioskAppState appState
    property int logoHeight: 42

    objectName: "logo"
    implicitHeight: logoHeight
    implicitWidth: appState.logoPlaceholder ? 137
                 : appState.logoBuiltIn ? image.implicitWidth + 8 + wordmark.implicitWidth
                 : image.implicitWidth
    Accessible.role: Accessible.Graphic
    Accessible.name: appState.appName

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

    Text {
        id: wordmark
        objectName: "logoWordmark"
        visible: logo.appState.logoBuiltIn
        anchors { left: image.right; leftMargin: 8; verticalCenter: image.verticalCenter }
        width: Math.min(implicitWidth, 231 - image.width - 8)
        elide: Text.ElideRight
        text: logo.appState.appName
        textFormat: Text.PlainText
        color: logo.appState.theme.onBackground
        font.family: logo.appState.theme.fontFamily
        font.pixelSize: 18
        font.weight: 600
    }
}
