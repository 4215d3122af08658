#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A received icon's picture, decoded only as the raster format its leading
// bytes announce (PNG, JPEG, GIF, BMP or ICO), never by a reader that Qt
// would pick from the content: an SVG reader, for one, follows the links
// inside the picture to files and network shares.
struct ReceivedIcon {
    // An icon is shown at 128 x 128 at most (256 x 256 pixels on a
    // high-density screen); four times that area leaves room for larger
    // originals while keeping one decode to a megabyte of 32-bit pixels.
    static constexpr qint64 maximumPixels = 512 * 512;
    // What Qt's readers may allocate for one icon, in megabytes: a 512 x 512
    // picture with 64-bit pixels needs 2.
    static constexpr int allocationLimitMegabytes = 4;

    // Decodes bytes, scaled down to fit shownSize when that is valid and
    // smaller than the picture.
    static ReceivedIcon decode(const QByteArray &bytes, const QSize &shownSize);

    QImage image;    // null when the icon cannot be shown
    QString problem; // why not, for the log; empty when shown
};
