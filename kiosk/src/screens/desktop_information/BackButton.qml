import QtQuick
import Kiosk

// The top bar's "Back" text button with a back arrow, 120 pixels wide.
TextLink {
    id: button

    objectName: "backButton"
    width: 120
    height: 40
    leftPadding: 16
    focusRingInset: 8
    iconName: "arrow--left"
    text: qsTranslate("Kiosk", "Back")
    font.pixelSize: appState.theme.bodyLarge
    font.bold: true
}
