#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

class QIODevice;

// Writes a zip archive to a device: each file as a local header and its
// data (deflated when that makes it smaller, else stored), then the central
// directory and the end record. No zip64: the caller keeps the archive
// below 4 GiB and 65535 entries.
class ZipWriter {
public:
    explicit ZipWriter(QIODevice *device);

    // False when the device refused the write; the archive is then unusable.
    bool addFile(const QString &name, const QByteArray &data, const QDateTime &modified);
    // Writes the central directory and the end record.
    bool finish();

    static quint32 crc32(QByteArrayView data);

private:
    struct Entry {
        QByteArray name;
        quint16 method = 0;
        quint16 dosTime = 0;
        quint16 dosDate = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 headerOffset = 0;
    };

    bool write(const QByteArray &bytes);

    QIODevice *m_device;
    QList<Entry> m_entries;
    quint32 m_offset = 0;
};
