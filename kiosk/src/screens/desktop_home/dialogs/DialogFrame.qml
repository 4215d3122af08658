import QtQuick
import Kiosk

// The frame of a modal dialog on the navigator: corners of 8, surface
// colour, a shadow. `dialog` answers it (close(result)). The navigator
// focuses `initialFocus` when the dialog opens (else its first control);
// Escape closes a dialog that a click beside it would close.
ElevatedBox {
    id: frame


    property DialogHandle dialog
    property bool barrierDismissible: true
    property bool barrierTransparent: false

    property Item initialFocus: null

    padding: 24
    Accessible.role: Accessible.Dialog
    Keys.onEscapePressed: if (barrierDismissible && dialog) dialog.close()
}
