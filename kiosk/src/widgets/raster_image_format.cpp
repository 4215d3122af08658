/*
 * Names a raster format from the leading bytes alone, by comparing them with a table of signatures
 * in turn.
 */
#include "widgets/raster_image_format.h"

namespace {

struct Signature {
    QByteArrayView magic;
    const char *format;
};

// The lengths are written out because the ICO signature begins with a zero byte, where a C string
// would already end.
constexpr Signature signatures[] = {
    {QByteArrayView("\x89PNG\r\n\x1a\n", 8), "png"},
    {QByteArrayView("\xff\xd8\xff", 3), "jpeg"},
    {QByteArrayView("GIF87a", 6), "gif"},
    {QByteArrayView("GIF89a", 6), "gif"},
    {QByteArrayView("BM", 2), "bmp"},
    // Reserved zero, then type 1 (icon); the image count follows.
    {QByteArrayView("\x00\x00\x01\x00", 4), "ico"},
};

} // namespace

QByteArray rasterImageFormat(QByteArrayView bytes)
{
    for (const Signature &signature : signatures) {
        if (bytes.startsWith(signature.magic)) {
            return QByteArray(signature.format);
        }
    }
    return {};
}
