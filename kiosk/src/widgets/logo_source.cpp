/*
 * Decides where the logo comes from, loads its bytes and draws them at a given height. An image in
 * the settings wins over a configured file, and the built-in logo is used when neither is set. A
 * source that cannot be read gives empty bytes, which renderLogo answers with a null image.
 */
#include "widgets/logo_source.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

LogoSource chooseLogoSource(const UiSettingsModel &settings, const QString &logoFilePath)
{
    LogoSource source;
    if (!settings.logoImage.isEmpty()) {
        if (settings.logoImage.startsWith(QStringLiteral("path:"))) {
            // No bytes are loaded for a placeholder, so it ends as a null image.
            source.kind = LogoSource::Kind::placeholder;
            return source;
        }
        source.kind = LogoSource::Kind::bytes;
        source.bytes = QByteArray::fromBase64(settings.logoImage.toLatin1());
        return source;
    }
    if (settings.kioskAppLogoFilename.isEmpty()) {
        source.kind = LogoSource::Kind::builtIn;
        source.svgFirst = true;
        return source;
    }
    source.kind = LogoSource::Kind::file;
    // The configured file name only selects this branch and the SVG check; the data is read from
    // logoFilePath.
    source.filePath = logoFilePath;
    source.svgFirst = settings.kioskAppLogoFilename.toLower().endsWith(QStringLiteral(".svg"));
    return source;
}

QImage renderLogo(const QByteArray &bytes, bool svgFirst, int height)
{
    if (height <= 0 || bytes.isEmpty()) {
        return {};
    }
    // Raster bytes that fail to decode fall through to SVG, but with svgFirst set there is no way
    // back to raster.
    if (!svgFirst) {
        const QImage raster = QImage::fromData(bytes);
        if (!raster.isNull()) {
            return raster.scaledToHeight(height, Qt::SmoothTransformation);
        }
    }
    QSvgRenderer svg(bytes);
    if (!svg.isValid()) {
        return {};
    }
    QSizeF natural = svg.defaultSize();
    if (natural.isEmpty()) {
        natural = svg.viewBoxF().size();
    }
    if (natural.isEmpty()) {
        return {};
    }
    // A 200 by 50 logo at height 42 becomes 168 wide; 1 by 100 would round to 0, and a zero width
    // would make the image null.
    const int width = qMax(1, qRound(natural.width() * height / natural.height()));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

QByteArray logoBytes(const LogoSource &source)
{
    switch (source.kind) {
    case LogoSource::Kind::bytes:
        return source.bytes;
    case LogoSource::Kind::builtIn: {
        QFile file(QStringLiteral(":/assets/images/logo.svg"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    case LogoSource::Kind::file: {
        QFile file(source.filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    case LogoSource::Kind::placeholder:
        break;
    }
    return {};
}
