/*
 * Supplies the dark set of the theme's colours and blends two sets into one. The light set is the
 * members' default values, which dark() starts from and overrides. lerp applies lerpColor to each
 * pair of colours with the same factor.
 */
#include "themes/custom_colors.h"

#include <cmath>

QColor lerpColor(const QColor &from, const QColor &to, double t)
{
    // With t = 0.5, a channel going from 56 to 80 gives 56 + 24 * 0.5 = 68. The factor is not
    // clamped: t must stay within 0 to 1, or a channel can leave the range 0 to 255 that QColor
    // accepts.
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

CustomColors CustomColors::dark()
{
    // warningAccent and success are not set below, so they keep their default values and look the
    // same in both schemes.
    CustomColors colors;
    colors.warningBackground = QColor::fromRgba(0xFF3B3214);
    colors.warningBorder = QColor::fromRgba(0xFF6B5A1E);
    colors.tooltipBackground = QColor::fromRgba(0xFF505050);
    colors.danger = QColor::fromRgba(0xFFFF6B7F);
    colors.successBackground = QColor::fromRgba(0xFF1F3310);
    colors.errorBackground = QColor::fromRgba(0xFF3D1219);
    colors.neutralText = QColor::fromRgba(0xFFE0E0E0);
    colors.neutralBackground = QColor::fromRgba(0xFF262626);
    colors.neutralBorder = QColor::fromRgba(0xFF505050);
    colors.placeholderBase = QColor::fromRgba(0xFF2A2A2A);
    colors.placeholderHighlight = QColor::fromRgba(0xFF333333);
    return colors;
}

CustomColors CustomColors::lerp(const CustomColors *other, double t) const
{
    if (!other) {
        return *this;
    }
    // Starts with the light defaults, so a colour added to the struct needs a line here too;
    // without one it would show its light value at every t, even between two dark sets.
    CustomColors result;
    result.warningBackground = lerpColor(warningBackground, other->warningBackground, t);
    result.warningAccent = lerpColor(warningAccent, other->warningAccent, t);
    result.warningBorder = lerpColor(warningBorder, other->warningBorder, t);
    result.tooltipBackground = lerpColor(tooltipBackground, other->tooltipBackground, t);
    result.danger = lerpColor(danger, other->danger, t);
    result.success = lerpColor(success, other->success, t);
    result.successBackground = lerpColor(successBackground, other->successBackground, t);
    result.errorBackground = lerpColor(errorBackground, other->errorBackground, t);
    result.neutralText = lerpColor(neutralText, other->neutralText, t);
    result.neutralBackground = lerpColor(neutralBackground, other->neutralBackground, t);
    result.neutralBorder = lerpColor(neutralBorder, other->neutralBorder, t);
    result.placeholderBase = lerpColor(placeholderBase, other->placeholderBase, t);
    result.placeholderHighlight = lerpColor(placeholderHighlight, other->placeholderHighlight, t);
    return result;
}
