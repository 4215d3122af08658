#pragma once

// A reader of property lists, XML and binary ("bplist00"), into QVariant:
// dictionaries as QVariantMap, arrays and sets as QVariantList, strings as
// QString, integers as qint64 (quint64 above its range), reals as double,
// booleans, dates as QDateTime (UTC) and data as QByteArray.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <stdexcept>

class PropertyListError : public std::runtime_error {
public:
    explicit PropertyListError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

namespace PropertyList {

// True when the bytes begin with the binary format's signature "bplist".
bool isBinary(const QByteArray &bytes);

// Both throw PropertyListError.
QVariant parseBinary(const QByteArray &bytes);
QVariant parseXml(const QString &text);

} // namespace PropertyList
