#pragma once

#include <QStringView>

#include <optional>

// The character an HTML character reference stands for: "&amp;", "&eacute;",
// "&#228;" or "&#xE4;", the whole reference with its '&' and ';'. Named
// references are those of HTML 4 and "&apos;"; nullopt for any other name.
// Numeric ones follow the browsers: 0x80 to 0x9F are Windows-1252, and zero,
// surrogates and codes beyond Unicode give U+FFFD.
std::optional<char32_t> resolveCharacterReference(QStringView reference);
