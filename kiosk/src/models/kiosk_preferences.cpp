/*
 * Checks theme and language settings and merges them across sources. fromJson extracts two texts
 * and passes them to fromTexts, which validates them; an empty text means not set. Rejected values
 * leave their field unset and add a line to problems, so firstOf can fall through to the next
 * source.
 */
#include "models/kiosk_preferences.h"

#include "locale_resolution.h"

namespace {

// Matches exactly, so "Dark" is unknown while "dark" is accepted.
std::optional<KioskPreferences::Theme> themeFromText(const QString &text)
{
    if (text == QStringLiteral("system")) {
        return KioskPreferences::Theme::system;
    }
    if (text == QStringLiteral("light")) {
        return KioskPreferences::Theme::light;
    }
    if (text == QStringLiteral("dark")) {
        return KioskPreferences::Theme::dark;
    }
    return std::nullopt;
}

bool isLanguageChoice(const QString &text)
{
    return text == QStringLiteral("system") || supportedLanguages().contains(text);
}

QString textOf(const QJsonObject &object, const QString &key, QStringList &problems)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return {};
    }
    if (!value.isString()) {
        problems << QStringLiteral("\"%1\" is not a text").arg(key);
        // Empty makes fromTexts skip the key, so it is reported once.
        return {};
    }
    return value.toString();
}

} // namespace

KioskPreferences KioskPreferences::fromTexts(const QString &theme, const QString &language, QStringList &problems)
{
    KioskPreferences preferences;
    if (!theme.isEmpty()) {
        preferences.theme = themeFromText(theme);
        if (!preferences.theme) {
            problems << QStringLiteral("unknown theme \"%1\" (system, light or dark)").arg(theme);
        }
    }
    if (!language.isEmpty()) {
        if (isLanguageChoice(language)) {
            preferences.language = language;
        } else {
            problems << QStringLiteral("unknown language \"%1\" (system, %2)")
                            .arg(language, supportedLanguages().join(QStringLiteral(", ")));
        }
    }
    return preferences;
}

KioskPreferences KioskPreferences::fromJson(const QJsonObject &object, QStringList &problems)
{
    const QString theme = textOf(object, QStringLiteral("theme"), problems);
    const QString language = textOf(object, QStringLiteral("language"), problems);
    return fromTexts(theme, language, problems);
}

// Merges key by key, not source by source: {dark, unset} followed by {light, "de"} gives dark and
// "de". An explicit "system" counts as set and stops the search; an empty list leaves both keys
// unset.
KioskPreferences KioskPreferences::firstOf(std::initializer_list<KioskPreferences> sources)
{
    KioskPreferences chosen;
    for (const KioskPreferences &source : sources) {
        if (!chosen.theme) {
            chosen.theme = source.theme;
        }
        if (!chosen.language) {
            chosen.language = source.language;
        }
    }
    return chosen;
}
