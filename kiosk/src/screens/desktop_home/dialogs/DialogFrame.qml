import QtQuick
import Kiosk

// The frame of a modal dialog on the navigator: corners of 8, surface
// colour, a shadow. `dialog` answers it (close(result)).
ElevatedBox {
    id: frame


    property DialogHandle dialog
    property bool barrierDismissible: true
    property bool barrierTransparent: false

    padding: 24
    focus: true
    Keys.onEscapePressed: if (barrierDismissible && dialog) dialog.close()
}
