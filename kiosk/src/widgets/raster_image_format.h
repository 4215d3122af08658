#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The image format that the leading bytes announce, by the name Qt's image
// readers know it: "png", "jpeg", "gif", "bmp" or "ico". Empty for anything
// else, SVG and other vector or text formats included.
QByteArray rasterImageFormat(QByteArrayView bytes);
