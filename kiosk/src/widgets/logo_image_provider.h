#pragma once

#include "models/ui_settings_model.h"

#include <QQuickImageProvider>

// Serves "image://logo/<generation>": the logo of the current UI settings,
// drawn at the requested height. A new generation is used after each change
// of the settings so that QML reloads it.
class LogoImageProvider : public QQuickImageProvider {
public:
    explicit LogoImageProvider(const UiSettingsModel *settings);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    const UiSettingsModel *m_settings;
};
