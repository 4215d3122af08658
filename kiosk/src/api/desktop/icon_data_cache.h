#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Decodes each distinct Base64 icon text once. A full pass over the
// catalogue (beginPass ... endPass) drops the icons it did not use.
class IconDataCache {
public:
    // None for no icon or an image URL ("^https?://", case-sensitive); the
    // decoded bytes otherwise. Text that is not Base64 fails with JsonTypeError.
    std::optional<QByteArray> decode(const std::optional<QString> &iconText);

    void beginPass();
    void endPass();
    qsizetype size() const { return m_entries.size(); }
    int decodeCount() const { return m_decodeCount; }

private:
    struct Entry {
        QByteArray bytes;
        quint64 pass = 0;
    };

    QHash<QString, Entry> m_entries;
    quint64 m_pass = 0;
    bool m_inPass = false;
    int m_decodeCount = 0;
};
