#pragma once

#include <QByteArray>
#include <QString>

// Reading a configuration file for the file sources. Both fail with
// ConfigReaderException.
namespace ConfigurationFile {

QByteArray readBytes(const QString &path);

// Strict UTF-8: malformed input is an error, not replaced.
QString decodeUtf8(const QByteArray &bytes);

} // namespace ConfigurationFile
