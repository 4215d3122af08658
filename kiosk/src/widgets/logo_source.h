#pragma once

#include "models/ui_settings_model.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// What the top bar's logo shows for a set of UI settings.
struct LogoSource {
    enum class Kind {
        placeholder, // a "path:" reference: a 137 x 42 loading placeholder
        bytes,       // decoded Base64 bytes of the settings
        builtIn,     // the built-in mark "assets/images/logo.svg" (a square)
        file,        // the file "logo_image" in the custom folder
    };

    Kind kind = Kind::builtIn;
    QByteArray bytes;  // for Kind::bytes
    QString filePath;  // for Kind::file
    bool svgFirst = false; // draw as SVG without trying a raster decode

    friend bool operator==(const LogoSource &, const LogoSource &) = default;
};

LogoSource chooseLogoSource(const UiSettingsModel &settings, const QString &logoFilePath);

// The image of the logo at the given height: raster bytes scaled to fit with
// smooth filtering, else (or with svgFirst) the bytes drawn as SVG. A null
// image when neither works.
QImage renderLogo(const QByteArray &bytes, bool svgFirst, int height);

// The bytes behind a source (reads the file or the built-in asset).
QByteArray logoBytes(const LogoSource &source);
