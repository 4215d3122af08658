#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Writes compact JSON text with members in the order they are written
// (QJsonObject would sort them) and 64-bit integers without rounding.
class JsonTextWriter {
public:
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

    const QByteArray &text() const { return m_text; }

private:
    void separate();

    QByteArray m_text;
    std::vector<bool> m_needsComma;
    bool m_afterKey = false;
};
