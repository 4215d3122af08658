#include "json/json_text_writer.h"

#include <QIODevice>
#include <QLocale>

#include <cmath>

namespace {

constexpr qsizetype handOverSize = 64 * 1024;

} // namespace

JsonTextWriter::JsonTextWriter(QIODevice *device)
    : m_device(device)
{
    m_text.reserve(2 * handOverSize);
}

void JsonTextWriter::handOver()
{
    if (m_device->write(m_text) != m_text.size()) {
        m_deviceFailed = true;
    }
    m_text.resize(0); // keeps the capacity for the next piece
}

bool JsonTextWriter::finish()
{
    if (m_device) {
        handOver();
    }
    return !m_deviceFailed;
}

void JsonTextWriter::separate()
{
    // Every value starts here: the text held stays within one value of the
    // hand-over size.
    if (m_device && m_text.size() >= handOverSize) {
        handOver();
    }
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_needsComma.empty()) {
        if (m_needsComma.back()) {
            m_text.append(',');
        }
        m_needsComma.back() = true;
    }
}

void JsonTextWriter::beginObject()
{
    separate();
    m_text.append('{');
    m_needsComma.push_back(false);
}

void JsonTextWriter::endObject()
{
    m_needsComma.pop_back();
    m_text.append('}');
}

void JsonTextWriter::beginArray()
{
    separate();
    m_text.append('[');
    m_needsComma.push_back(false);
}

void JsonTextWriter::endArray()
{
    m_needsComma.pop_back();
    m_text.append(']');
}

void JsonTextWriter::key(const char *name)
{
    value(QByteArray(name));
    m_text.append(':');
    m_afterKey = true;
}

void JsonTextWriter::null()
{
    separate();
    m_text.append("null");
}

void JsonTextWriter::value(bool v)
{
    separate();
    m_text.append(v ? "true" : "false");
}

void JsonTextWriter::value(qint64 v)
{
    separate();
    m_text.append(QByteArray::number(v));
}

void JsonTextWriter::value(double v)
{
    if (!std::isfinite(v)) {
        null();
        return;
    }
    separate();
    m_text.append(QByteArray::number(v, 'g', QLocale::FloatingPointShortest));
}

void JsonTextWriter::value(const QString &v)
{
    value(v.toUtf8());
}

void JsonTextWriter::value(const QByteArray &utf8)
{
    separate();
    static const char hex[] = "0123456789abcdef";
    m_text.append('"');
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            m_text.append("\\\"");
            break;
        case '\\':
            m_text.append("\\\\");
            break;
        case '\n':
            m_text.append("\\n");
            break;
        case '\r':
            m_text.append("\\r");
            break;
        case '\t':
            m_text.append("\\t");
            break;
        default:
            if (byte < 0x20) {
                m_text.append("\\u00");
                m_text.append(hex[byte >> 4]);
                m_text.append(hex[byte & 0xF]);
            } else {
                m_text.append(c);
            }
        }
    }
    m_text.append('"');
}
