/*
 * Writes a zip archive front to back on a device, without seeking. For each file, addFile
 * compresses the data in memory, writes a local header and the body, and remembers an Entry;
 * finish then writes the central directory from those entries, and the end record. Both go through
 * write, whose running m_offset supplies the positions the directory points to, so files are added
 * first and finish comes last. Offsets count from zero, so the archive has to begin where the
 * device starts.
 */
#include "diagnostics/log_collection/zip_writer.h"

#include <QIODevice>
#include <QtEndian>

#define ZLIB_CONST
#include <zlib.h>

#include <limits>

namespace {

constexpr quint16 storedMethod = 0;
constexpr quint16 deflateMethod = 8;
constexpr quint16 versionNeeded = 20;
// Bit 11: the names are UTF-8.
constexpr quint16 utf8Flag = 0x0800;
// zlib's own default for the memory a compression may use.
constexpr int defaultMemoryLevel = 8;

// Builds a record field by field in little-endian order, whatever the host's byte order; each call
// returns the builder, so a chain reads in the format's field order.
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
    // The name's length counts UTF-8 bytes, not characters: "ü" counts as two.
    out.u16(utf8Flag)
        .u16(entry.method)
        .u16(entry.dosTime)
        .u16(entry.dosDate)
        .u32(entry.crc)
        .u32(entry.compressedSize)
        .u32(entry.size)
        .u16(quint16(entry.name.size()));
}

// The raw deflate stream zip holds, at the best compression; empty when
// zlib fails.
QByteArray rawDeflate(QByteArrayView data)
{
    // zlib takes the input length as a uInt, so a larger size would be cut by the cast below. The
    // empty result makes addFile store the data instead.
    if (data.size() > qsizetype(std::numeric_limits<uInt>::max())) {
        return {};
    }
    z_stream stream{};
    // Negative window bits: no zlib header and no Adler-32 around the stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, defaultMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // The bound holds all of it: one call finishes.
    QByteArray deflated(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<const Bytef *>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(deflated.data());
    stream.avail_out = uInt(deflated.size());
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    deflated.truncate(qsizetype(stream.total_out));
    // Frees zlib's state after a failed deflate as well, which is why the outcome is kept in a
    // variable first.
    deflateEnd(&stream);
    return finished ? deflated : QByteArray();
}

quint16 dosTime(const QTime &time)
{
    // Seconds are kept in steps of two, so an odd second rounds down: 10:15:03 gives 20480 + 480 +
    // 1 = 20961, the same as 10:15:02.
    return quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
}

quint16 dosDate(const QDate &date)
{
    // The format counts years from 1980.
    const int year = qBound(1980, date.year(), 2107) - 1980;
    // Seven bits remain for the year, hence the upper bound 2107 (127). 2025-03-04 gives 23040 +
    // 96 + 4 = 23140.
    return quint16((year << 9) | (date.month() << 5) | date.day());
}

} // namespace

ZipWriter::ZipWriter(QIODevice *device)
    : m_device(device)
{
}

quint32 ZipWriter::crc32(QByteArrayView data)
{
    // The inner call with a null buffer returns the starting value. The crc32_z variant takes a
    // size_t, so the length isn't narrowed.
    return quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.data()), size_t(data.size())));
}

bool ZipWriter::write(const QByteArray &bytes)
{
    if (m_device->write(bytes) != bytes.size()) {
        return false;
    }
    // Advances only after a complete write; a short write counts as a failure.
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
    // Taken before the header is written, because write moves m_offset on.
    entry.headerOffset = m_offset;
    QByteArray body = rawDeflate(data);
    // Empty input is stored too: its deflate stream still takes a few bytes, which isn't smaller
    // than zero. Equal sizes are also stored.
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
    // Remembered only once header and body are written, so the directory doesn't list a partly
    // written file.
    m_entries.append(entry);
    return true;
}

bool ZipWriter::finish()
{
    // Read before the directory is written, since that write advances m_offset past its start.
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
    // The two zeros are disk numbers. The entry count appears twice, for this disk and for the
    // whole archive, which are the same here.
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
