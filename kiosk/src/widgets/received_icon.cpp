#include "widgets/received_icon.h"

#include "widgets/raster_image_format.h"

#include <QBuffer>
#include <QImageReader>

#include <utility>

namespace {

ReceivedIcon notShown(const QString &problem)
{
    return {QImage(), problem};
}

} // namespace

ReceivedIcon ReceivedIcon::decode(const QByteArray &bytes, const QSize &shownSize)
{
    const QByteArray format = rasterImageFormat(bytes);
    if (format.isEmpty()) {
        return notShown(QStringLiteral("its data is not a PNG, JPEG, GIF, BMP or ICO picture"));
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader;
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setFormat(format);
    reader.setDevice(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);

    const QSize size = reader.size();
    if (size.isEmpty()) {
        return notShown(QStringLiteral("its picture cannot be decoded"));
    }
    if (qint64(size.width()) * size.height() > maximumPixels) {
        return notShown(QStringLiteral("its picture of %1 x %2 pixels is larger than %3 pixels")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(maximumPixels));
    }
    if (shownSize.isValid() && !shownSize.isEmpty()
        && (size.width() > shownSize.width() || size.height() > shownSize.height())) {
        reader.setScaledSize(size.scaled(shownSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return notShown(QStringLiteral("its picture cannot be decoded"));
    }
    return {std::move(image), QString()};
}
