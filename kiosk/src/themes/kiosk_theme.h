#pragma once

#include "themes/custom_colors.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The kiosk's theme for one primary colour P, in a light or a dark scheme.
// QML binds to it; the application replaces the primary colour when new UI
// settings arrive and the scheme when the system's or the user's choice
// changes. The primary colour (the branding) is the same in both schemes.
class KioskTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the application state")
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY schemeChanged)
    Q_PROPERTY(QColor primary READ primary WRITE setPrimary NOTIFY primaryChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY primaryChanged)
    // The primary colour as text or an icon on the page background.
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY schemeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY schemeChanged)
    Q_PROPERTY(QColor disabledButton READ tertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor disabledButtonText READ secondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor captionBackground READ captionBackground NOTIFY schemeChanged)
    // Text on the background or a surface, and quieter text beside it.
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY schemeChanged)
    // Borders of fields and cards, divider lines, the hover tint of a card.
    Q_PROPERTY(QColor outline READ outline NOTIFY schemeChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY schemeChanged)
    Q_PROPERTY(QColor hover READ hover NOTIFY schemeChanged)
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY schemeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(int titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(int titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(int bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(int bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(int bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(int labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(int dialogRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(int animationDuration READ animationDuration CONSTANT)
    Q_PROPERTY(CustomColors customColors READ customColors NOTIFY schemeChanged)

public:
    explicit KioskTheme(QObject *parent = nullptr);

    bool dark() const { return m_dark; }
    void setDark(bool dark);

    QColor primary() const { return m_primary; }
    void setPrimary(const QColor &primary);

    // The text colour on the primary colour: contrastingText(primary).
    QColor onPrimary() const;
    QColor primaryText() const { return readableOn(m_primary, background()); }
    // Black or white, whichever contrasts more with the background; for any
    // opaque background that one reaches at least 4.5:1.
    Q_INVOKABLE static QColor contrastingText(const QColor &background);
    // The colour itself when it reaches 4.5:1 on the background, else the
    // same hue moved towards black or white until it does.
    Q_INVOKABLE static QColor readableOn(const QColor &color, const QColor &background);

    // The overlay over a raised button: the contrast colour at 20 % when
    // pressed, 16 % hovered and focused, 12 % focused, 8 % hovered.
    Q_INVOKABLE QColor buttonOverlay(bool pressed, bool hovered, bool focused) const;

    QColor secondary() const { return rgb(0xFF858585, 0xFF8A8A8A); }
    QColor error() const { return rgb(0xFFD9072B, 0xFFFF6B7F); }
    QColor tertiary() const { return rgb(0xFFE2DDDD, 0xFF3A3838); }
    QColor surface() const { return rgb(0xFFFAFAFA, 0xFF1E1E1E); }
    QColor background() const { return rgb(0xFFFAFAFA, 0xFF161616); }
    QColor captionBackground() const { return rgb(0xFFFEFEFE, 0xFF1B1B1B); }
    QColor onBackground() const { return rgb(0xFF161616, 0xFFE8E8E8); }
    QColor secondaryText() const { return rgb(0xFF5E5E5E, 0xFFB4B4B4); }
    QColor outline() const { return rgb(0xFFC6C6C6, 0xFF5A5A5A); }
    QColor divider() const { return rgb(0xFFE0E0E0, 0xFF333333); }
    QColor hover() const { return rgb(0xFFF2F4F8, 0xFF262A30); }
    QColor focusRing() const { return rgb(0xFF0F62FE, 0xFF78A9FF); }
    QString fontFamily() const { return QStringLiteral("IBMPlexSans"); }
    int titleLarge() const { return 18; }
    int titleMedium() const { return 16; }
    int bodyLarge() const { return 16; }
    int bodyMedium() const { return 14; }
    int bodySmall() const { return 12; }
    int labelLarge() const { return 16; }
    int buttonRadius() const { return 8; }
    int animationDuration() const { return 200; }
    CustomColors customColors() const { return m_dark ? CustomColors::dark() : CustomColors(); }

    // The relative luminance of a colour (0 black to 1 white) and the
    // contrast ratio of two colours (1 to 21), as the WCAG define them.
    static double relativeLuminance(const QColor &color);
    static double contrastRatio(const QColor &first, const QColor &second);

signals:
    void primaryChanged();
    void schemeChanged();
    // The primary colour or the scheme changed.
    void colorsChanged();

private:
    QColor rgb(QRgb light, QRgb dark) const { return QColor::fromRgba(m_dark ? dark : light); }

    bool m_dark = false;
    QColor m_primary = QColor::fromRgba(0xFF0465DA);
};
