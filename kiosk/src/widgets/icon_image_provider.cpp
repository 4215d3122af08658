/*
 * Draws a named SVG icon from the resources into a transparent image and tints it; an icon that
 * cannot be loaded leaves the image fully transparent.
 */
#include "widgets/icon_image_provider.h"

#include <QColor>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrlQuery>

IconImageProvider::IconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage IconImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QString name = id.section(QLatin1Char('?'), 0, 0);
    const QUrlQuery query(id.section(QLatin1Char('?'), 1));
    // For "lock?color=%23ff0000" the name is "lock" and full decoding turns the value into
    // "#ff0000".
    const QColor color(query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));

    QSvgRenderer svg(QStringLiteral(":/assets/icons/%1.svg").arg(name));
    const QSize target = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (svg.isValid()) {
        QPainter painter(&image);
        svg.render(&painter);
        if (color.isValid()) {
            // SourceIn takes the new colour but keeps the alpha already drawn, so smooth edges and
            // the transparent background survive the fill.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), color);
        }
    }
    if (size) {
        *size = image.size();
    }
    return image;
}
