/*
 * Chooses, loads and draws the logo anew on each request, so the settings must outlive this
 * provider.
 */
#include "widgets/logo_image_provider.h"

#include "widgets/logo_source.h"

LogoImageProvider::LogoImageProvider(const UiSettingsModel *settings)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_settings(settings)
{
}

QImage LogoImageProvider::requestImage(const QString &, QSize *size, const QSize &requestedSize)
{
    const LogoSource source = chooseLogoSource(*m_settings, getLogoFilePath());
    // The requested width is ignored, because renderLogo derives it from the logo's proportions.
    const int height = requestedSize.height() > 0 ? requestedSize.height() : 42;
    const QImage image = renderLogo(logoBytes(source), source.svgFirst, height);
    if (size) {
        *size = image.size();
    }
    return image;
}
