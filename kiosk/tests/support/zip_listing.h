#pragma once

// Reads a zip archive with Python's zipfile module, a reader independent of
// the kiosk's writer: the entries with their method and contents, and the
// outcome of zipfile's CRC check of every entry.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ZipListing {
    bool read = false;
    QString error;
    QStringList names;
    QMap<QString, QByteArray> contents;
    QMap<QString, int> methods;
    // The first entry whose CRC does not match; empty when all match.
    QString badCrc;
};

inline ZipListing readZipListing(const QString &path)
{
    static const char script[] = R"(
import base64, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    bad = archive.testzip()
    entries = [{"name": i.filename, "method": i.compress_type,
                "data": base64.b64encode(archive.read(i.filename)).decode()} for i in archive.infolist()]
print(json.dumps({"bad": bad or "", "entries": entries}))
)";
    ZipListing listing;
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        listing.error = QString::fromUtf8(python.readAllStandardError());
        return listing;
    }
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    listing.badCrc = result.value(QStringLiteral("bad")).toString();
    for (const QJsonValue &value : result.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value(QStringLiteral("name")).toString();
        listing.names.append(name);
        listing.methods.insert(name, entry.value(QStringLiteral("method")).toInt());
        listing.contents.insert(name, QByteArray::fromBase64(entry.value(QStringLiteral("data")).toString().toLatin1()));
    }
    listing.read = true;
    return listing;
}
