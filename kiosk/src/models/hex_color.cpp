/*
 * Checks colour texts, widens short forms by doubling each digit, and turns the result into a
 * number with the alpha moved from the end to the front.
 */
#include "models/hex_color.h"

#include <QRegularExpression>

bool isValidHex(const std::optional<QString> &text)
{
    if (!text) {
        return false;
    }
    // One or two groups of three digits, so 3 or 6; the next pattern takes 4 or 8 in the same way.
    static const QRegularExpression threeOrSix(QStringLiteral("^#(?:[0-9a-fA-F]{3}){1,2}$"));
    static const QRegularExpression fourOrEight(QStringLiteral("^#(?:[0-9a-fA-F]{4}){1,2}$"));
    return threeOrSix.match(*text).hasMatch() || fourOrEight.match(*text).hasMatch();
}

QString shortToFullHexColor(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        digits.remove(hash, 1);
    }
    if (digits.size() == 3 || digits.size() == 4) {
        QString doubled;
        for (const QChar c : digits) {
            doubled += c;
            doubled += c;
        }
        digits = doubled;
    }
    return QLatin1Char('#') + digits;
}

quint32 hexToColor(const QString &text)
{
    QString digits = shortToFullHexColor(text);
    digits.remove(digits.indexOf(QLatin1Char('#')), 1);
    QString alpha = QStringLiteral("ff");
    // "#abcd" arrives as "aabbccdd": alpha "dd", digits "aabbcc", result 0xddaabbcc. "#abc" gives
    // 0xffaabbcc.
    if (digits.size() == 8) {
        alpha = digits.right(2);
        digits = digits.left(6);
    }
    // Text that is not hexadecimal yields 0, so check it with isValidHex first.
    return (alpha + digits).toUInt(nullptr, 16);
}
