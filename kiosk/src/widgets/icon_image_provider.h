#pragma once

#include <QQuickImageProvider>

// Serves "image://icon/<name>?color=<#rrggbb>": the vector icon
// ":/assets/icons/<name>.svg" drawn in one colour at the requested size.
class IconImageProvider : public QQuickImageProvider {
public:
    IconImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
