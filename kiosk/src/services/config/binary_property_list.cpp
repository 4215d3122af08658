/*
 * Decodes a binary property list into a tree of QVariant values. The trailer at the end of the
 * file is read first, since it locates the offset table and the top object; from there objects are
 * decoded recursively, with each reference being an index that the table turns into a byte offset.
 * Byte reads and spans are checked against the file's bounds, and the first violation throws
 * PropertyListError, so a caller gets a complete tree or none.
 */
#include "services/config/property_list.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstring>
#include <limits>
#include <variant>
#include <vector>

namespace {

constexpr qsizetype kTrailerSize = 32;
// Containers recurse through readObject(), so this bounds the use of the stack. The top object has
// depth 0; depth 512 is still read and 513 fails.
constexpr int kMaximumDepth = 512;

class BinaryReader {
public:
    explicit BinaryReader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }

    QVariant read()
    {
        readTrailer();
        return readObject(m_topObject, 0);
    }

private:
    [[noreturn]] static void fail(const QString &message) { throw PropertyListError(message); }

    // Reads a big-endian number of up to 8 bytes: the bytes 01 2C give 300.
    quint64 unsignedAt(quint64 offset, int size) const
    {
        // Subtracting instead of adding offset and size keeps a huge offset from wrapping round.
        // In a 40-byte file, 4 bytes at offset 38 fail because 2 remain.
        if (offset > quint64(m_bytes.size()) || quint64(size) > quint64(m_bytes.size()) - offset) {
            fail(QStringLiteral("unexpected end of file at offset %1").arg(offset));
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i) {
            value = (value << 8) | static_cast<unsigned char>(m_bytes[qsizetype(offset) + i]);
        }
        return value;
    }

    void readTrailer()
    {
        // Header and trailer need 40 bytes together; this also keeps the trailer offset below from
        // going negative.
        if (m_bytes.size() < 8 + kTrailerSize) {
            fail(QStringLiteral("file too short"));
        }
        // isBinary() accepts any version after "bplist", so other versions are turned down here:
        // "bplist15" is reported as version "15".
        if (!m_bytes.startsWith("bplist00")) {
            fail(QStringLiteral("unsupported binary format version \"%1\"").arg(QString::fromLatin1(m_bytes.mid(6, 2))));
        }
        const quint64 trailer = quint64(m_bytes.size() - kTrailerSize);
        m_offsetSize = int(unsignedAt(trailer + 6, 1));
        m_refSize = int(unsignedAt(trailer + 7, 1));
        m_objectCount = unsignedAt(trailer + 8, 8);
        m_topObject = unsignedAt(trailer + 16, 8);
        m_offsetTable = unsignedAt(trailer + 24, 8);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8) {
            fail(QStringLiteral("invalid offset or reference size"));
        }
        if (m_objectCount == 0 || m_topObject >= m_objectCount) {
            fail(QStringLiteral("invalid object count or top object"));
        }
        // The sizes were checked above, so the division cannot be by zero, and dividing avoids an
        // overflow of count times size. With the trailer at 100, the table at 90 and 2-byte
        // offsets, at most 5 objects fit.
        if (m_offsetTable < 8 || m_offsetTable > trailer
            || m_objectCount > (trailer - m_offsetTable) / quint64(m_offsetSize)) {
            fail(QStringLiteral("offset table outside the file"));
        }
    }

    quint64 objectOffset(quint64 index) const
    {
        if (index >= m_objectCount) {
            fail(QStringLiteral("reference to object %1 of %2").arg(index).arg(m_objectCount));
        }
        const quint64 offset = unsignedAt(m_offsetTable + index * quint64(m_offsetSize), m_offsetSize);
        // Objects lie between the 8-byte header and the offset table; an offset elsewhere would
        // decode other data as an object.
        if (offset < 8 || offset >= m_offsetTable) {
            fail(QStringLiteral("object %1 outside the object area").arg(index));
        }
        return offset;
    }

    // The count of a container or string: the marker's low nibble, or an
    // integer object after the marker when the nibble is 0xF.
    quint64 countAt(quint64 &offset, int nibble) const
    {
        if (nibble != 0xF) {
            return quint64(nibble);
        }
        // The offset is moved past the integer so that it points at the first item. For a string
        // marked 5F, the bytes 10 14 give a count of 20 and advance the offset by 2.
        const int marker = int(unsignedAt(offset, 1));
        if ((marker >> 4) != 0x1 || (marker & 0xF) > 3) {
            fail(QStringLiteral("invalid length at offset %1").arg(offset));
        }
        const int size = 1 << (marker & 0xF);
        const quint64 count = unsignedAt(offset + 1, size);
        offset += 1 + quint64(size);
        return count;
    }

    // Checks that count items of itemSize bytes lie before the offset table.
    void requireSpan(quint64 offset, quint64 count, quint64 itemSize) const
    {
        // Callers run this before they copy or allocate, so an oversized count fails first. The
        // item size must not be zero, which holds for references because readTrailer() demands at
        // least 1.
        if (offset > m_offsetTable || count > (m_offsetTable - offset) / itemSize) {
            fail(QStringLiteral("object at offset %1 runs past the object area").arg(offset));
        }
    }

    QVariant readObject(quint64 index, int depth)
    {
        if (depth > kMaximumDepth) {
            fail(QStringLiteral("objects nested too deeply"));
        }
        // The path holds the objects being decoded right now, from the top object down. Meeting
        // one again is a cycle that would never end, whereas an object shared by two siblings is
        // allowed and decoded twice.
        for (quint64 open : m_path) {
            if (open == index) {
                fail(QStringLiteral("object %1 contains itself").arg(index));
            }
        }
        m_path.push_back(index);
        QVariant value = readObjectAt(objectOffset(index), depth);
        m_path.pop_back();
        return value;
    }

    QVariant readObjectAt(quint64 offset, int depth)
    {
        // The high nibble selects the type and the low one carries a size or count: A3 is an array
        // of three references.
        const int marker = int(unsignedAt(offset, 1));
        const int type = marker >> 4;
        const int nibble = marker & 0xF;
        quint64 position = offset + 1;
        switch (type) {
        case 0x0:
            // The other markers of this group, null among them, end in the failure below the
            // switch.
            if (marker == 0x08 || marker == 0x09) {
                return QVariant(marker == 0x09);
            }
            break;
        case 0x1:
            return readInteger(position, nibble);
        case 0x2:
            return readReal(position, nibble);
        case 0x3:
            if (marker == 0x33) {
                // Dates count seconds from the start of 2001 in UTC, with fractions kept to the
                // millisecond: 86400.5 is 2 January 2001, 00:00:00.500.
                const double seconds = std::get<double>(realBits(position, 8));
                const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
                return epoch.addMSecs(qint64(seconds * 1000.0));
            }
            break;
        case 0x4: {
            const quint64 count = countAt(position, nibble);
            requireSpan(position, count, 1);
            return m_bytes.mid(qsizetype(position), qsizetype(count));
        }
        case 0x5: {
            const quint64 count = countAt(position, nibble);
            requireSpan(position, count, 1);
            return QString::fromLatin1(m_bytes.mid(qsizetype(position), qsizetype(count)));
        }
        case 0x6: {
            const quint64 count = countAt(position, nibble);
            // The count is in UTF-16 units, not bytes, so a character outside the basic plane
            // counts as two.
            requireSpan(position, count, 2);
            QString text(qsizetype(count), Qt::Uninitialized);
            for (quint64 i = 0; i < count; ++i) {
                text[qsizetype(i)] = QChar(char16_t(unsignedAt(position + 2 * i, 2)));
            }
            return text;
        }
        case 0xA:
        // Sets are returned as lists too, in file order.
        case 0xC: {
            const quint64 count = countAt(position, nibble);
            requireSpan(position, count, quint64(m_refSize));
            QVariantList items;
            for (quint64 i = 0; i < count; ++i) {
                items.append(readObject(unsignedAt(position + i * quint64(m_refSize), m_refSize), depth + 1));
            }
            return items;
        }
        case 0xD:
            return readDictionary(position, nibble, depth);
        default:
            break;
        }
        fail(QStringLiteral("unsupported object type 0x%1 at offset %2").arg(marker, 2, 16, QLatin1Char('0')).arg(offset));
    }

    QVariant readInteger(quint64 position, int nibble) const
    {
        // One byte FF gives 255, while eight bytes FF give -1.
        if (nibble <= 3) {
            const int size = 1 << nibble;
            const quint64 bits = unsignedAt(position, size);
            // Integers of 8 bytes are signed, shorter ones unsigned: both fit.
            return QVariant(qint64(bits));
        }
        // A 16-byte integer is accepted when its high half merely extends the low one. High zero
        // gives a non-negative number, unsigned if it exceeds the qint64 range; high all ones with
        // a negative low half gives that negative number.
        if (nibble == 4) {
            const quint64 high = unsignedAt(position, 8);
            const quint64 low = unsignedAt(position + 8, 8);
            if (high == 0) {
                return low <= quint64(std::numeric_limits<qint64>::max()) ? QVariant(qint64(low)) : QVariant(low);
            }
            if (high == ~quint64(0) && qint64(low) < 0) {
                return QVariant(qint64(low));
            }
            // The position is already past the marker, so one is subtracted to report where the
            // object starts.
            fail(QStringLiteral("integer at offset %1 too large").arg(position - 1));
        }
        fail(QStringLiteral("invalid integer size at offset %1").arg(position - 1));
    }

    // The size decides which alternative is held: float for 4, double otherwise. A caller that
    // asks for the other type gets std::bad_variant_access.
    std::variant<float, double> realBits(quint64 position, int size) const
    {
        const quint64 bits = unsignedAt(position, size);
        if (size == 4) {
            const auto narrow = quint32(bits);
            float value = 0;
            std::memcpy(&value, &narrow, sizeof value);
            return value;
        }
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    QVariant readReal(quint64 position, int nibble) const
    {
        if (nibble == 2) {
            return double(std::get<float>(realBits(position, 4)));
        }
        if (nibble == 3) {
            return std::get<double>(realBits(position, 8));
        }
        fail(QStringLiteral("invalid real size at offset %1").arg(position - 1));
    }

    QVariant readDictionary(quint64 position, int nibble, int depth)
    {
        const quint64 count = countAt(position, nibble);
        requireSpan(position, count, 2 * quint64(m_refSize));
        // All key references come first, then all value references in the same order. With 3
        // entries and 2-byte references the values start 6 bytes after the keys.
        const quint64 values = position + count * quint64(m_refSize);
        QVariantMap dictionary;
        for (quint64 i = 0; i < count; ++i) {
            const QVariant key = readObject(unsignedAt(position + i * quint64(m_refSize), m_refSize), depth + 1);
            if (key.typeId() != QMetaType::QString) {
                fail(QStringLiteral("dictionary key that is not a string"));
            }
            // A repeated key overwrites the earlier value, and the map orders entries by key, not
            // as in the file.
            dictionary.insert(key.toString(),
                              readObject(unsignedAt(values + i * quint64(m_refSize), m_refSize), depth + 1));
        }
        return dictionary;
    }

    // Held by reference, so the array must outlive the reader; parseBinary() finishes within one
    // expression.
    const QByteArray &m_bytes;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    quint64 m_offsetTable = 0;
    std::vector<quint64> m_path;
};

} // namespace

namespace PropertyList {

bool isBinary(const QByteArray &bytes)
{
    return bytes.startsWith("bplist");
}

QVariant parseBinary(const QByteArray &bytes)
{
    return BinaryReader(bytes).read();
}

} // namespace PropertyList
