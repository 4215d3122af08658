#include "themes/palette_colour_scheme.h"

#include "themes/kiosk_app.h"

#include <QGuiApplication>

PaletteColourScheme::PaletteColourScheme(QObject *parent)
    : SystemColourScheme(parent)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(qGuiApp, &QGuiApplication::paletteChanged, this, &SystemColourScheme::changed);
    QT_WARNING_POP
}

std::optional<bool> PaletteColourScheme::prefersDark() const
{
    return isPlatformDark();
}
