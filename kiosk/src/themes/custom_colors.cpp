#include "themes/custom_colors.h"

#include <cmath>

QColor lerpColor(const QColor &from, const QColor &to, double t)
{
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

CustomColors CustomColors::lerp(const CustomColors *other, double t) const
{
    if (!other) {
        return *this;
    }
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
