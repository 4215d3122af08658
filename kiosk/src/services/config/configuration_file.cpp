/*
 * Reads a file whole and decodes it as UTF-8, turning a failure of either step into an exception
 * with a readable message.
 */
#include "services/config/configuration_file.h"

#include "services/config/config_reader_exception.h"

#include <QFile>
#include <QStringDecoder>

namespace ConfigurationFile {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ConfigReaderException(
            QStringLiteral("Failed to read configuration file at %1: %2").arg(path, file.errorString()));
    }
    QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading fails, so without this check a partial file
    // would pass as complete.
    if (file.error() != QFileDevice::NoError) {
        throw ConfigReaderException(
            QStringLiteral("Failed to read configuration file at %1: %2").arg(path, file.errorString()));
    }
    return bytes;
}

QString decodeUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the input an error, instead of holding it
    // back for a next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        throw ConfigReaderException(
            QStringLiteral("Expected configuration file to be in UTF-8: %1")
                .arg(QStringLiteral("malformed UTF-8 at character %1").arg(text.indexOf(QChar::ReplacementCharacter))));
    }
    return text;
}

} // namespace ConfigurationFile
