#include "json/json_text_writer.h"

#include <QIODevice>
#include <QLocale>

#include <rapidjson/writer.h>

#include <cmath>
#include <cstring>

namespace {

constexpr qsizetype handOverSize = 64 * 1024;

} // namespace

// The library's writer, appending to the text held.
struct JsonTextWriter::Output {
    // The output stream the writer asks for.
    class Stream {
    public:
        using Ch = char;

        explicit Stream(QByteArray &text)
            : m_text(text)
        {
        }
        void Put(char c) { m_text.append(c); }
        void Flush() {}

    private:
        QByteArray &m_text;
    };

    explicit Output(QByteArray &text)
        : stream(text)
        , writer(stream)
    {
    }

    Stream stream;
    rapidjson::Writer<Stream> writer;
};

JsonTextWriter::JsonTextWriter()
    : m_output(std::make_unique<Output>(m_text))
{
}

JsonTextWriter::JsonTextWriter(QIODevice *device)
    : m_device(device)
    , m_output(std::make_unique<Output>(m_text))
{
    m_text.reserve(2 * handOverSize);
}

JsonTextWriter::~JsonTextWriter() = default;

void JsonTextWriter::handOver()
{
    if (m_device->write(m_text) != m_text.size()) {
        m_deviceFailed = true;
    }
    m_text.resize(0); // keeps the capacity for the next piece
}

void JsonTextWriter::handOverWhenFull()
{
    // Called before every value: the text held stays within one value of
    // the hand-over size.
    if (m_device && m_text.size() >= handOverSize) {
        handOver();
    }
}

bool JsonTextWriter::finish()
{
    if (m_device) {
        handOver();
    }
    return !m_deviceFailed;
}

void JsonTextWriter::beginObject()
{
    handOverWhenFull();
    m_output->writer.StartObject();
}

void JsonTextWriter::endObject()
{
    m_output->writer.EndObject();
}

void JsonTextWriter::beginArray()
{
    handOverWhenFull();
    m_output->writer.StartArray();
}

void JsonTextWriter::endArray()
{
    m_output->writer.EndArray();
}

void JsonTextWriter::key(const char *name)
{
    handOverWhenFull();
    m_output->writer.Key(name, rapidjson::SizeType(std::strlen(name)));
}

void JsonTextWriter::null()
{
    handOverWhenFull();
    m_output->writer.Null();
}

void JsonTextWriter::value(bool v)
{
    handOverWhenFull();
    m_output->writer.Bool(v);
}

void JsonTextWriter::value(qint64 v)
{
    handOverWhenFull();
    m_output->writer.Int64(v);
}

void JsonTextWriter::value(double v)
{
    if (!std::isfinite(v)) {
        null();
        return;
    }
    handOverWhenFull();
    // The shortest text that reads back as v, and whole numbers without a
    // fraction ("50", not "50.0"): readers that take an integer accept it.
    const QByteArray number = QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
    m_output->writer.RawValue(number.constData(), size_t(number.size()), rapidjson::kNumberType);
}

void JsonTextWriter::value(const QString &v)
{
    value(v.toUtf8());
}

void JsonTextWriter::value(const QByteArray &utf8)
{
    handOverWhenFull();
    m_output->writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
}
