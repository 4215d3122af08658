#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// How the kiosk looks and speaks, as one source (the command line, the
// user's settings file, the administrator's settings) sets it. A key that a
// source leaves out is decided by the next one; the system decides last.
struct KioskPreferences {
    enum class Theme { system, light, dark };

    std::optional<Theme> theme;
    // "de", "en" or "fr"; "system" follows the display language.
    std::optional<QString> language;

    // Reads the texts of "theme" and "language"; an unknown value is left
    // out and described in problems.
    static KioskPreferences fromTexts(const QString &theme, const QString &language, QStringList &problems);
    // Reads "theme" and "language" of a settings object the same way; a
    // value that is not a text is a problem too.
    static KioskPreferences fromJson(const QJsonObject &object, QStringList &problems);

    // Each key from the first source that sets it.
    static KioskPreferences firstOf(std::initializer_list<KioskPreferences> sources);

    friend bool operator==(const KioskPreferences &, const KioskPreferences &) = default;
};
