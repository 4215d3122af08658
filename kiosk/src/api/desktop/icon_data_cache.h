#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// An icon text as a key of the icon cache.
struct IconText {
    QString text;
    friend bool operator==(const IconText &, const IconText &) = default;
};

// A hash of the text's length and of 64 characters spread over it. Icon
// texts run to kilobytes and all begin with the same picture header, and a
// pass over the catalogue looks up every one of them: hashing them whole
// would cost more than the rest of the pass. Equal hashes are compared in
// full.
size_t qHash(const IconText &key, size_t seed = 0) noexcept;

// Decodes each distinct Base64 icon text once. A full pass over the
// catalogue (beginPass ... endPass) drops the icons it did not use.
class IconDataCache {
public:
    // None for no icon or an image URL ("^https?://", case-sensitive); the
    // decoded bytes otherwise. Text that is not Base64 fails with ServerApiInvalidDataException.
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

    QHash<IconText, Entry> m_entries;
    quint64 m_pass = 0;
    bool m_inPass = false;
    int m_decodeCount = 0;
};
