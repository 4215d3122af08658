import QtQuick

// A white rounded placeholder of a given size.
Rectangle {
    radius: 4
    color: "white"
}
