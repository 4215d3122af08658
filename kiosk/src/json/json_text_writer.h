#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;

// Writes compact JSON text with members in the order they are written
// (QJsonObject would sort them) and 64-bit integers without rounding.
class JsonTextWriter {
public:
    JsonTextWriter();
    // Hands the text to `device` piece by piece as it grows, so that a long
    // text is never held whole; finish() writes the rest.
    explicit JsonTextWriter(QIODevice *device);
    ~JsonTextWriter();

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(const char *name);

    void null();
    void value(bool v);
    void value(qint64 v);
    void value(int v) { value(qint64(v)); }
    void value(double v);
    void value(const QString &v);
    void value(const QByteArray &utf8); // a text given as UTF-8

    template <typename T>
    void value(const std::optional<T> &v)
    {
        if (v) {
            value(*v);
        } else {
            null();
        }
    }

    // Shorthand for key(name) followed by value(v).
    template <typename T>
    void member(const char *name, const T &v)
    {
        key(name);
        value(v);
    }

    // The text written, when there is no device.
    const QByteArray &text() const { return m_text; }
    // Writes what is left to the device; false when any write to it failed.
    bool finish();

private:
    struct Output;

    void handOverWhenFull();
    void handOver();

    QIODevice *m_device = nullptr;
    bool m_deviceFailed = false;
    QByteArray m_text;
    std::unique_ptr<Output> m_output;
};
