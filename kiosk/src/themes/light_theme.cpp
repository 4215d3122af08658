/*
 * Holds one primary colour and derives from it the text colour and the button overlay. Both are
 * computed at each call, so they follow setPrimary without further updates. The contrast functions
 * beneath them are static and use no stored state.
 */
#include "themes/light_theme.h"

#include <algorithm>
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
    return contrastingText(m_primary);
}

QColor LightTheme::contrastingText(const QColor &background)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // For the grey 128, 128, 128 white reaches about 3.95 and black about 5.3, so black is chosen.
    return contrastRatio(background, white) >= contrastRatio(background, black) ? white : black;
}

QColor LightTheme::buttonOverlay(bool pressed, bool hovered, bool focused) const
{
    double opacity = 0;
    // The combined state must be tested before the single ones, or hovered and focused would end
    // as focused alone. With no state the overlay is fully transparent.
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

double LightTheme::relativeLuminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white 1. Alpha plays no part.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double LightTheme::contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
