#pragma once

#include <QByteArray>

#include <utility>

// A text held as UTF-8 bytes: half the memory of a QString for the long
// ASCII texts of icons. Copies share their bytes, and two copies of one text
// compare equal without reading them (QByteArray's own comparison reads
// every byte even then).
class Utf8Text {
public:
    Utf8Text() = default;
    explicit Utf8Text(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }

    const QByteArray &bytes() const { return m_bytes; }

    friend bool operator==(const Utf8Text &a, const Utf8Text &b)
    {
        const bool shared = a.m_bytes.constData() == b.m_bytes.constData() && a.m_bytes.size() == b.m_bytes.size();
        return shared || a.m_bytes == b.m_bytes;
    }

private:
    QByteArray m_bytes;
};
