#pragma once

#include <QCoro/QCoroTask>

#include <QJsonObject>
#include <QString>

#include <optional>

// The kiosk's branding, read from "custom/settings.json" beside the
// executable, with built-in defaults for everything. primaryColor is an
// 0xAARRGGBB value.
struct UiSettingsModel {
    quint32 primaryColor = 0xFF0465DA;
    QString kioskAppName = QStringLiteral("Zephrin Kiosk");
    QString kioskAppLogoFilename;
    QString logoImage;
    QString trayIconMacos = QStringLiteral("assets/images/tray-icon-macos.png");
    QString trayIconWindowsLight = QStringLiteral("assets/images/tray-icon-light.ico");
    QString trayIconWindowsDark = QStringLiteral("assets/images/tray-icon-dark.ico");
    QString trayIconLinuxLight = QStringLiteral("assets/images/tray-icon-linux-light.png");
    QString trayIconLinuxDark = QStringLiteral("assets/images/tray-icon-linux-dark.png");
    // The administrator's choice of colour scheme and language for every
    // user, as written ("system", "light", "dark"; "system", "de", "en",
    // "fr"); empty: not chosen. A user's own settings file wins.
    QString theme;
    QString language;

    // The built-in default settings.
    static UiSettingsModel defaults() { return {}; }

    // Reads a settings object; missing or null keys take the defaults and an
    // invalid colour text the default colour. Values of the wrong JSON type
    // throw UiSettingsFormatException.
    static UiSettingsModel fromJson(const QJsonObject &object);

    friend bool operator==(const UiSettingsModel &, const UiSettingsModel &) = default;
};

// The folder "custom" beside the kiosk's executable.
QString getCustomFolderPath();

// The full path of the logo file "logo_image" in the custom folder.
QString getLogoFilePath();

// Reads "settings.json" from the given folder (default: the custom folder).
// A missing or unreadable file logs the warning "Cannot read UI settings
// file", a malformed one "Cannot parse UI settings file"; both yield none.
QCoro::Task<std::optional<UiSettingsModel>> getUiSettingsFromFile(QString folder = {});
