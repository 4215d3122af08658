import QtQuick
import QtQuick.Layouts

// Children laid out in rows of `columns` equal cells (a short last row keeps
// the cell width).
GridLayout {
    property bool expandChildren: true
    columnSpacing: 16
    rowSpacing: 16
}
