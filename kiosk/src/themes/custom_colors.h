#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The named colours of the theme used by status displays, warnings and
// placeholders.
struct CustomColors {
    Q_GADGET
    QML_VALUE_TYPE(customColors)
    Q_PROPERTY(QColor warningBackground MEMBER warningBackground CONSTANT)
    Q_PROPERTY(QColor warningAccent MEMBER warningAccent CONSTANT)
    Q_PROPERTY(QColor warningBorder MEMBER warningBorder CONSTANT)
    Q_PROPERTY(QColor tooltipBackground MEMBER tooltipBackground CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor successBackground MEMBER successBackground CONSTANT)
    Q_PROPERTY(QColor errorBackground MEMBER errorBackground CONSTANT)
    Q_PROPERTY(QColor neutralText MEMBER neutralText CONSTANT)
    Q_PROPERTY(QColor neutralBackground MEMBER neutralBackground CONSTANT)
    Q_PROPERTY(QColor neutralBorder MEMBER neutralBorder CONSTANT)
    Q_PROPERTY(QColor placeholderBase MEMBER placeholderBase CONSTANT)
    Q_PROPERTY(QColor placeholderHighlight MEMBER placeholderHighlight CONSTANT)

public:
    QColor warningBackground = QColor::fromRgba(0xFFFEFBE8);
    QColor warningAccent = QColor::fromRgba(0xFFEFAF41);
    QColor warningBorder = QColor::fromRgba(0xFFFBE59A);
    QColor tooltipBackground = QColor::fromRgba(0xFF383838);
    QColor danger = QColor::fromRgba(0xFFD9072B);
    QColor success = QColor::fromRgba(0xFF7ED321);
    QColor successBackground = QColor::fromRgba(0xFFEDFADF);
    QColor errorBackground = QColor::fromRgba(0xFFFEE1E6);
    QColor neutralText = QColor::fromRgba(0xFF1F1F1F);
    QColor neutralBackground = QColor::fromRgba(0xFFF6F6F6);
    QColor neutralBorder = QColor::fromRgba(0xFFC3C3C3);
    QColor placeholderBase = QColor::fromRgba(0xFFF1F1F1);
    QColor placeholderHighlight = QColor::fromRgba(0xFFECECEC);

    // The set for the dark scheme.
    static CustomColors dark();

    // Each member moved by the factor t towards other's; without another set
    // of custom colours (a theme extension of another kind) this set.
    CustomColors lerp(const CustomColors *other, double t) const;

    friend bool operator==(const CustomColors &, const CustomColors &) = default;
};

// Linear interpolation of each channel, alpha included.
QColor lerpColor(const QColor &from, const QColor &to, double t);
