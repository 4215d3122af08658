/*
 * Parses an XML property list by recursive descent over a stream reader. read() finds the root
 * value and hands it to readValue(), which chooses by element name and calls itself for the
 * members of arrays and, through readDictionary(), of dictionaries. All of them share one
 * forward-only stream, so each must leave it on the end element of what it read. Errors go through
 * fail(), which throws with the position in the text.
 */
#include "services/config/property_list.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <limits>

namespace {

// Bounds the recursion, and with it the stack a document can use. The root value has depth 0, so a
// value at depth 512 is still read and one at 513 fails.
constexpr int kMaximumDepth = 512;

class XmlReader {
public:
    explicit XmlReader(const QString &text)
        : m_xml(text)
    {
    }

    // Takes either a <plist> wrapper or a bare value as the root. It consumes the stream, so a
    // reader serves one call.
    QVariant read()
    {
        if (!m_xml.readNextStartElement()) {
            fail(QStringLiteral("no root element"));
        }
        QVariant value;
        if (m_xml.name() == QLatin1String("plist")) {
            if (!m_xml.readNextStartElement()) {
                fail(QStringLiteral("empty <plist>"));
            }
            value = readValue(0);
            // readValue() stopped on the end element of the first value, so another start element
            // here is a second value. A stream error also gives false and is caught by the check
            // at the end.
            if (m_xml.readNextStartElement()) {
                fail(QStringLiteral("more than one value in <plist>"));
            }
        } else {
            value = readValue(0);
        }
        // Read to the end, so that a document that is not well-formed fails.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
        }
        if (m_xml.hasError()) {
            fail(m_xml.errorString());
        }
        return value;
    }

private:
    // An error of the stream itself wins over the message passed in, since a broken document is
    // often the cause of what the caller noticed, such as a key without a value.
    [[noreturn]] void fail(const QString &message) const
    {
        // One pass: a message holding "%2" stays as it is.
        throw PropertyListError(QStringLiteral("%1 at line %2, column %3")
                                    .arg(m_xml.hasError() ? m_xml.errorString() : message,
                                         QString::number(m_xml.lineNumber()), QString::number(m_xml.columnNumber())));
    }

    // The text of the current element, leaving the stream on its end element. A child element is a
    // stream error for readElementText(), so markup inside a string or number fails.
    QString text()
    {
        const QString content = m_xml.readElementText();
        if (m_xml.hasError()) {
            fail(m_xml.errorString());
        }
        return content;
    }

    // The reader stands on the value's start element; leaves it on its end element.
    QVariant readValue(int depth)
    {
        if (depth > kMaximumDepth) {
            fail(QStringLiteral("values nested too deeply"));
        }
        const QStringView name = m_xml.name();
        if (name == QLatin1String("dict")) {
            return readDictionary(depth);
        }
        if (name == QLatin1String("array")) {
            QVariantList items;
            // Ends at </array> or on a stream error. The error stays in the stream, where an
            // enclosing dictionary or the final check in read() finds it.
            while (m_xml.readNextStartElement()) {
                items.append(readValue(depth + 1));
            }
            return items;
        }
        if (name == QLatin1String("string")) {
            return text();
        }
        if (name == QLatin1String("integer")) {
            return readInteger();
        }
        if (name == QLatin1String("real")) {
            bool ok = false;
            const double value = text().trimmed().toDouble(&ok);
            if (!ok) {
                fail(QStringLiteral("invalid real"));
            }
            return value;
        }
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Taken before text() is called, because that moves the stream on and the name is only
            // a view into its current token.
            const bool value = name == QLatin1String("true");
            if (!text().trimmed().isEmpty()) {
                fail(QStringLiteral("content in a boolean"));
            }
            return value;
        }
        if (name == QLatin1String("date")) {
            QDateTime date = QDateTime::fromString(text().trimmed(), Qt::ISODate);
            if (!date.isValid()) {
                fail(QStringLiteral("invalid date"));
            }
            // Text without an offset was parsed as local time, so the conversion can shift the
            // clock value.
            return date.toUTC();
        }
        if (name == QLatin1String("data")) {
            QByteArray base64 = text().toLatin1();
            // Data is often wrapped and indented, and the strict decoding below would refuse the
            // whitespace. Characters outside Latin-1 have become '?', which it refuses too.
            base64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
            const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                fail(QStringLiteral("invalid base64 data"));
            }
            return *decoded;
        }
        fail(QStringLiteral("unexpected element <%1>").arg(name));
    }

    // Tries the signed type first, so the unsigned one appears only above its range:
    // 9223372036854775807 gives a qint64 and 9223372036854775808 a quint64.
    QVariant readInteger()
    {
        const QString digits = text().trimmed();
        bool ok = false;
        const qlonglong value = digits.toLongLong(&ok, 10);
        if (ok) {
            return qint64(value);
        }
        const qulonglong large = digits.toULongLong(&ok, 10);
        if (ok && !digits.startsWith(QLatin1Char('-'))) {
            return quint64(large);
        }
        fail(QStringLiteral("invalid integer \"%1\"").arg(digits));
    }

    QVariant readDictionary(int depth)
    {
        QVariantMap dictionary;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("key")) {
                fail(QStringLiteral("expected <key>, found <%1>").arg(m_xml.name()));
            }
            const QString key = text();
            if (!m_xml.readNextStartElement()) {
                fail(QStringLiteral("key \"%1\" without a value").arg(key));
            }
            // A repeated key replaces the earlier value.
            dictionary.insert(key, readValue(depth + 1));
        }
        // The loop ends in the same way at </dict> and on a stream error, so the two are told
        // apart here.
        if (m_xml.hasError()) {
            fail(m_xml.errorString());
        }
        return dictionary;
    }

    QXmlStreamReader m_xml;
};

} // namespace

namespace PropertyList {

QVariant parseXml(const QString &text)
{
    return XmlReader(text).read();
}

} // namespace PropertyList
