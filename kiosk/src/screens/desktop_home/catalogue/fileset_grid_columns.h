#pragma once

#include <QtGlobal>

#include <limits>

// How many card columns fit a width, and how wide the grid may grow.
struct FilesetGridColumns {
    int columns = 1;
    qreal maxWidth = std::numeric_limits<qreal>::infinity();
};

inline FilesetGridColumns filesetGridColumns(qreal availableWidth)
{
    if (availableWidth < 768) {
        return {1};
    }
    if (availableWidth < 1024) {
        return {2};
    }
    if (availableWidth < 1664) {
        return {3};
    }
    return {4, 1668};
}
