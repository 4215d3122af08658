/*
 * Loads the branding settings from a JSON file. getUiSettingsFromFile opens the file, decodes it
 * strictly as UTF-8, parses it and hands the top-level object to UiSettingsModel::fromJson. Format
 * errors from decoding onwards are thrown as UiSettingsFormatException and caught in one place,
 * which logs and returns none, so callers get a complete model or nothing.
 */
#include "models/ui_settings_model.h"

#include "diagnostics/logging/logging.h"
#include "models/hex_color.h"
#include "models/ui_settings_format_exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

namespace {

// Text form of the 0xFF0465DA initializer in the header; change both together, or a default-built
// model and one read without a colour will differ.
const QString defaultPrimaryColor = QStringLiteral("#0465DA");

// Null counts as absent, but an empty text is kept: "kiosk_app_name": "" gives an empty name, not
// the default.
QString stringOrDefault(const QJsonObject &object, const QString &key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return fallback;
    }
    if (!value.isString()) {
        throw UiSettingsFormatException(QStringLiteral("\"%1\" is not a text").arg(key));
    }
    return value.toString();
}

} // namespace

UiSettingsModel UiSettingsModel::fromJson(const QJsonObject &object)
{
    const UiSettingsModel defaults;
    UiSettingsModel model;

    const QJsonValue color = object.value(QStringLiteral("primary_color"));
    // Unlike the texts below, a colour of another JSON type does not throw; it takes the default
    // colour like an invalid text.
    const std::optional<QString> colorText = color.isString() ? std::optional(color.toString()) : std::nullopt;
    model.primaryColor = hexToColor(isValidHex(colorText) ? *colorText : defaultPrimaryColor);

    model.kioskAppName = stringOrDefault(object, QStringLiteral("kiosk_app_name"), defaults.kioskAppName);
    model.kioskAppLogoFilename =
        stringOrDefault(object, QStringLiteral("kiosk_app_logo_filename"), defaults.kioskAppLogoFilename);
    model.logoImage = stringOrDefault(object, QStringLiteral("logo_image"), defaults.logoImage);

    model.theme = stringOrDefault(object, QStringLiteral("theme"), defaults.theme);
    model.language = stringOrDefault(object, QStringLiteral("language"), defaults.language);

    const QJsonValue colorTray = object.value(QStringLiteral("use_color_tray_icon"));
    if (!colorTray.isUndefined() && !colorTray.isNull() && !colorTray.isBool()) {
        throw UiSettingsFormatException(QStringLiteral("\"use_color_tray_icon\" is not true or false"));
    }
    return model;
}

QString getCustomFolderPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("custom"));
}

QString getLogoFilePath()
{
    return QDir(getCustomFolderPath()).filePath(QStringLiteral("logo_image"));
}

QCoro::Task<std::optional<UiSettingsModel>> getUiSettingsFromFile(QString folder)
{
    if (folder.isEmpty()) {
        folder = getCustomFolderPath();
    }
    QFile file(QDir(folder).filePath(QStringLiteral("settings.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        logger().w(QStringLiteral("Cannot read UI settings file"),
                   LogError::withText(QStringLiteral("FileSystemException"),
                                      file.errorString() + QStringLiteral(", path = '") + file.fileName() +
                                          QStringLiteral("'")));
        co_return std::nullopt;
    }
    const QByteArray bytes = file.readAll();

    try {
        // Stateless makes a sequence cut off at the end of the file an error instead of input
        // waiting for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(bytes);
        // The bytes are decoded while the QString above is built, so the error flag has meaning
        // only after it.
        if (decoder.hasError()) {
            throw UiSettingsFormatException(QStringLiteral("Invalid UTF-8 byte sequence"));
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            throw UiSettingsFormatException(parseError.errorString());
        }
        if (!document.isObject()) {
            throw UiSettingsFormatException(QStringLiteral("The top level is not an object"));
        }
        // One text key of a wrong type rejects the whole file: {"theme": 1} yields none even if
        // the other keys are fine.
        co_return UiSettingsModel::fromJson(document.object());
    } catch (const UiSettingsFormatException &error) {
        logger().w(QStringLiteral("Cannot parse UI settings file"), error);
        co_return std::nullopt;
    }
}
