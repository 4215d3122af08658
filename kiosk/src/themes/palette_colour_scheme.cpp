/*
 * Reports the platform as dark or light from the palette's window colour and passes palette
 * changes on as changed().
 */
#include "themes/palette_colour_scheme.h"

#include <QGuiApplication>
#include <QPalette>

bool isPlatformDark()
{
    // Lightness runs from 0 to 255, so 128 splits it in half.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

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
