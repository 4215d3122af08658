import QtQuick
import QtQuick.Window

// A live picture of a route that dialogs cover. The route itself is hidden,
// so that neither the keyboard nor assistive technology finds its controls;
// the picture keeps it in sight below the dialogs, progress and all. It is
// made under the route and takes its place two frames later, once drawn, so
// the screen never shows it half made. The software renderer draws nothing
// of a hidden item: there the route stays as it is, disabled.
ShaderEffectSource {
    id: picture
    objectName: "routePicture"
    required property Item route
    // Only dialogs are above the route.
    property bool covered: false
    readonly property bool drawable: GraphicsInfo.api !== GraphicsInfo.Software
    // The route may hide: its picture has been drawn.
    readonly property bool replacesRoute: covered && drawable && framesDrawn >= 2
    property int framesDrawn: 0

    anchors.fill: route
    sourceItem: covered && drawable ? route : null
    visible: covered && drawable
    onVisibleChanged: framesDrawn = 0

    Connections {
        target: picture.visible && !picture.replacesRoute ? picture.Window.window : null
        function onFrameSwapped() { ++picture.framesDrawn }
    }
}
