/*
 * Derives the colours of the interface from two stored values, the primary colour and the dark
 * flag. Getters compute on demand, so a setter only stores its value and emits the signals whose
 * properties depend on it. The static contrast functions choose text colours that stay readable on
 * a given background.
 */
#include "themes/kiosk_theme.h"

#include <algorithm>
#include <cmath>

KioskTheme::KioskTheme(QObject *parent)
    : QObject(parent)
{
}

void KioskTheme::setDark(bool dark)
{
    if (dark == m_dark) {
        return;
    }
    m_dark = dark;
    // The flag is already stored, since bindings read the getters during the signal. colorsChanged
    // follows for primaryText, which depends on the scheme and the primary colour.
    emit schemeChanged();
    emit colorsChanged();
}

void KioskTheme::setPrimary(const QColor &primary)
{
    if (primary == m_primary) {
        return;
    }
    m_primary = primary;
    emit primaryChanged();
    emit colorsChanged();
}

QColor KioskTheme::onPrimary() const
{
    return contrastingText(m_primary);
}

QColor KioskTheme::contrastingText(const QColor &background)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // White wins a tie. Both ratios meet at a luminance of about 0.179, where each is about 4.58,
    // so the better one never falls below 4.5.
    return contrastRatio(background, white) >= contrastRatio(background, black) ? white : black;
}

QColor KioskTheme::readableOn(const QColor &color, const QColor &background)
{
    constexpr double readable = 4.5;
    const QColor target = contrastingText(background);
    QColor moved = color;
    // Twenty steps of 5 % reach the target colour itself, which is readable.
    for (int step = 1; contrastRatio(moved, background) < readable && step <= 20; ++step) {
        // Each step mixes from the original colour, not from the last result: step 5 lies 25 % of
        // the way to the target.
        moved = lerpColor(color, target, step / 20.0);
    }
    // The contrast ignores alpha, so the original transparency is put back after the mixing.
    moved.setAlpha(color.alpha());
    return moved;
}

QColor KioskTheme::buttonOverlay(bool pressed, bool hovered, bool focused) const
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

double KioskTheme::relativeLuminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double KioskTheme::contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // Larger over smaller makes the order of the arguments irrelevant, and 0.05 keeps the divisor
    // above zero. White on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
