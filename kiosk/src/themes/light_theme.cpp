#include "themes/light_theme.h"

#include <cmath>

LightTheme::LightTheme(QObject *parent)
    : QObject(parent)
{
}

void LightTheme::setPrimary(const QColor &primary)
{
    if (primary == m_primary) {
        return;
    }
    m_primary = primary;
    emit primaryChanged();
}

QColor LightTheme::onPrimary() const
{
    return isDark(m_primary) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor LightTheme::buttonOverlay(bool pressed, bool hovered, bool focused) const
{
    double opacity = 0;
    if (pressed) {
        opacity = 0.20;
    } else if (hovered && focused) {
        opacity = 0.16;
    } else if (focused) {
        opacity = 0.12;
    } else if (hovered) {
        opacity = 0.08;
    }
    QColor overlay = onPrimary();
    overlay.setAlphaF(static_cast<float>(opacity));
    return overlay;
}

bool LightTheme::isDark(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    return (luminance + 0.05) * (luminance + 0.05) <= 0.15;
}
