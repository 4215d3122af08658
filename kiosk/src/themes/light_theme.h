#pragma once

#include "themes/custom_colors.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The kiosk's light theme for one primary colour P. QML binds to it; the
// application replaces the primary colour when new UI settings arrive.
class LightTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor primary READ primary WRITE setPrimary NOTIFY primaryChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY primaryChanged)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor tertiary READ tertiary CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor disabledButton READ tertiary CONSTANT)
    Q_PROPERTY(QColor disabledButtonText READ secondary CONSTANT)
    Q_PROPERTY(QColor captionBackground READ captionBackground CONSTANT)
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
    Q_PROPERTY(CustomColors customColors READ customColors CONSTANT)

public:
    explicit LightTheme(QObject *parent = nullptr);

    QColor primary() const { return m_primary; }
    void setPrimary(const QColor &primary);

    // The text colour on the primary colour: contrastingText(primary).
    QColor onPrimary() const;
    // Black or white, whichever contrasts more with the background; for any
    // opaque background that one reaches at least 4.5:1.
    Q_INVOKABLE static QColor contrastingText(const QColor &background);

    // The overlay over a raised button: the contrast colour at 20 % when
    // pressed, 16 % hovered and focused, 12 % focused, 8 % hovered.
    Q_INVOKABLE QColor buttonOverlay(bool pressed, bool hovered, bool focused) const;

    QColor secondary() const { return QColor::fromRgba(0xFF858585); }
    QColor error() const { return QColor::fromRgba(0xFFD9072B); }
    QColor tertiary() const { return QColor::fromRgba(0xFFE2DDDD); }
    QColor surface() const { return QColor::fromRgba(0xFFFAFAFA); }
    QColor background() const { return QColor::fromRgba(0xFFFAFAFA); }
    QColor captionBackground() const { return QColor::fromRgba(0xFFFEFEFE); }
    QString fontFamily() const { return QStringLiteral("IBMPlexSans"); }
    int titleLarge() const { return 18; }
    int titleMedium() const { return 16; }
    int bodyLarge() const { return 16; }
    int bodyMedium() const { return 14; }
    int bodySmall() const { return 12; }
    int labelLarge() const { return 16; }
    int buttonRadius() const { return 8; }
    int animationDuration() const { return 200; }
    CustomColors customColors() const { return {}; }

    // The relative luminance of a colour (0 black to 1 white) and the
    // contrast ratio of two colours (1 to 21), as the WCAG define them.
    static double relativeLuminance(const QColor &color);
    static double contrastRatio(const QColor &first, const QColor &second);

signals:
    void primaryChanged();

private:
    QColor m_primary = QColor::fromRgba(0xFF0465DA);
};
