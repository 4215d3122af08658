import QtQuick

// A dialog route for the navigator test.
Rectangle {
    objectName: "testDialog"
    property string label
    width: 200
    height: 100
    Text { objectName: "testDialogLabel"; text: parent.label }
}
