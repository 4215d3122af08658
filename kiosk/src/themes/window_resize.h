#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The window's geometry after the pointer dragged `edges` (a corner is two
// edges) by `delta` from where the window was at `start`: the opposite edges
// stay where they were and the size never goes below `minimum`.
QRect resizedGeometry(const QRect &start, Qt::Edges edges, QPoint delta, QSize minimum);
