/*
 * Moves the dragged edges of a rectangle and clamps them so that it keeps a minimum size.
 */
#include "themes/window_resize.h"

#include <algorithm>

QRect resizedGeometry(const QRect &start, Qt::Edges edges, QPoint delta, QSize minimum)
{
    QRect geometry = start;
    if (edges & Qt::LeftEdge) {
        // QRect::right() is left + width - 1, hence the + 1: from left 100 and width 1100, a
        // minimum of 1024 stops the left edge at 176.
        geometry.setLeft(std::min(start.left() + delta.x(), start.right() + 1 - minimum.width()));
    } else if (edges & Qt::RightEdge) {
        geometry.setWidth(std::max(start.width() + delta.x(), minimum.width()));
    }
    if (edges & Qt::TopEdge) {
        geometry.setTop(std::min(start.top() + delta.y(), start.bottom() + 1 - minimum.height()));
    } else if (edges & Qt::BottomEdge) {
        geometry.setHeight(std::max(start.height() + delta.y(), minimum.height()));
    }
    return geometry;
}
