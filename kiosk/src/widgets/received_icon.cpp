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

QString tooLarge(const QSize &size)
{
    if (qint64(size.width()) * size.height() <= ReceivedIcon::maximumPixels) {
        return {};
    }
    return QStringLiteral("its picture of %1 x %2 pixels is larger than %3 pixels")
        .arg(size.width())
        .arg(size.height())
        .arg(ReceivedIcon::maximumPixels);
}

// The size a picture is shown at: scaled down to fit `shown` when that is
// valid and smaller.
QSize fitted(const QSize &size, const QSize &shown)
{
    if (!shown.isValid() || shown.isEmpty() || (size.width() <= shown.width() && size.height() <= shown.height())) {
        return size;
    }
    return size.scaled(shown, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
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
    if (const QString problem = tooLarge(size); !problem.isEmpty()) {
        return notShown(problem);
    }
    const QSize announcedFit = fitted(size, shownSize);
    if (announcedFit != size) {
        reader.setScaledSize(announcedFit);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return notShown(QStringLiteral("its picture cannot be decoded"));
    }
    // What a reader announces is not always what it decodes (a GIF's
    // picture has its logical screen's size), and Qt leaves a picture too
    // thin to scale smoothly as it is: the decoded picture is checked again.
    if (const QString problem = tooLarge(image.size()); !problem.isEmpty()) {
        return notShown(problem);
    }
    const QSize target = fitted(image.size(), shownSize);
    if (image.size() != target) {
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.size() != target) {
        return notShown(QStringLiteral("its picture cannot be shown at %1 x %2").arg(target.width()).arg(target.height()));
    }
    return {std::move(image), QString()};
}
