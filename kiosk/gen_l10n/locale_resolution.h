#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A locale chosen for the kiosk: a supported language, with the system's
// script code when it has one.
struct ResolvedLocale {
    QString languageCode;
    QString scriptCode;

    // "de", or "de_Latn" with a script code.
    QString name() const;

    friend bool operator==(const ResolvedLocale &, const ResolvedLocale &) = default;
};

// The kiosk's languages, in order.
const QStringList &supportedLanguages();

// The current form of a deprecated language subtag ("iw" -> "he"); other
// codes are returned unchanged.
QString replaceDeprecatedLanguageCode(const QString &languageCode);

// Chooses the kiosk's locale from the system locale, given as a text such as
// "de_DE", "de-Latn-DE" or "fr_CA". Region codes are ignored; anything not
// supported, or no system locale, gives English.
ResolvedLocale resolveLocale(const std::optional<QString> &systemLocale,
                             const QStringList &supported = supportedLanguages());
