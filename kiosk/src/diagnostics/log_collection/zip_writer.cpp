#include "diagnostics/log_collection/zip_writer.h"

#include <QIODevice>
#include <QtEndian>

#include <array>

namespace {

constexpr quint16 storedMethod = 0;
constexpr quint16 deflateMethod = 8;
constexpr quint16 versionNeeded = 20;
// Bit 11: the names are UTF-8.
constexpr quint16 utf8Flag = 0x0800;

const std::array<quint32, 256> &crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> values{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            values[n] = c;
        }
        return values;
    }();
    return table;
}

class LittleEndian {
public:
    LittleEndian &u16(quint16 value)
    {
        char bytes[2];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, 2);
        return *this;
    }
    LittleEndian &u32(quint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, 4);
        return *this;
    }
    LittleEndian &raw(const QByteArray &bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The fields a local header and its central directory record share, from
// the flags to the name's length.
template <typename Entry>
void appendSharedFields(LittleEndian &out, const Entry &entry)
{
    out.u16(utf8Flag)
        .u16(entry.method)
        .u16(entry.dosTime)
        .u16(entry.dosDate)
        .u32(entry.crc)
        .u32(entry.compressedSize)
        .u32(entry.size)
        .u16(quint16(entry.name.size()));
}

// qCompress gives a 4-byte length, a 2-byte zlib header, the raw deflate
// stream and a 4-byte Adler-32: zip wants the raw stream alone.
QByteArray rawDeflate(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9);
    constexpr qsizetype prefix = 6;
    constexpr qsizetype suffix = 4;
    if (zlib.size() <= prefix + suffix) {
        return {};
    }
    return zlib.mid(prefix, zlib.size() - prefix - suffix);
}

quint16 dosTime(const QTime &time)
{
    return quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
}

quint16 dosDate(const QDate &date)
{
    // The format counts years from 1980.
    const int year = qBound(1980, date.year(), 2107) - 1980;
    return quint16((year << 9) | (date.month() << 5) | date.day());
}

} // namespace

ZipWriter::ZipWriter(QIODevice *device)
    : m_device(device)
{
}

quint32 ZipWriter::crc32(QByteArrayView data)
{
    const std::array<quint32, 256> &table = crcTable();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data) {
        c = table[(c ^ quint8(byte)) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

bool ZipWriter::write(const QByteArray &bytes)
{
    if (m_device->write(bytes) != bytes.size()) {
        return false;
    }
    m_offset += quint32(bytes.size());
    return true;
}

bool ZipWriter::addFile(const QString &name, const QByteArray &data, const QDateTime &modified)
{
    Entry entry;
    entry.name = name.toUtf8();
    entry.crc = crc32(data);
    entry.size = quint32(data.size());
    entry.dosTime = dosTime(modified.time());
    entry.dosDate = dosDate(modified.date());
    entry.headerOffset = m_offset;
    QByteArray body = rawDeflate(data);
    if (!body.isEmpty() && body.size() < data.size()) {
        entry.method = deflateMethod;
    } else {
        entry.method = storedMethod;
        body = data;
    }
    entry.compressedSize = quint32(body.size());

    LittleEndian header;
    header.u32(0x04034b50).u16(versionNeeded);
    appendSharedFields(header, entry);
    header.u16(0) // extra field
        .raw(entry.name);
    if (!write(header.bytes()) || !write(body)) {
        return false;
    }
    m_entries.append(entry);
    return true;
}

bool ZipWriter::finish()
{
    const quint32 directoryOffset = m_offset;
    LittleEndian directory;
    for (const Entry &entry : std::as_const(m_entries)) {
        directory.u32(0x02014b50).u16(versionNeeded).u16(versionNeeded);
        appendSharedFields(directory, entry);
        directory.u16(0) // extra field
            .u16(0) // comment
            .u16(0) // disk
            .u16(0) // internal attributes
            .u32(0) // external attributes
            .u32(entry.headerOffset)
            .raw(entry.name);
    }
    const quint32 directorySize = quint32(directory.bytes().size());
    LittleEndian end;
    end.u32(0x06054b50)
        .u16(0)
        .u16(0)
        .u16(quint16(m_entries.size()))
        .u16(quint16(m_entries.size()))
        .u32(directorySize)
        .u32(directoryOffset)
        .u16(0);
    return write(directory.bytes()) && write(end.bytes());
}
