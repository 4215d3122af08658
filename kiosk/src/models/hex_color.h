#pragma once

#include <QString>

#include <optional>

// Hexadecimal colour texts of the branding file: #RGB, #RGBA, #RRGGBB and
// #RRGGBBAA, with the alpha last. Colours are 0xAARRGGBB values.

bool isValidHex(const std::optional<QString> &text);

// "#abc" -> "#aabbcc", "#abcd" -> "#aabbccdd"; longer forms are kept.
QString shortToFullHexColor(const QString &text);

// The colour of a valid text; the alpha is opaque unless eight digits remain.
quint32 hexToColor(const QString &text);
