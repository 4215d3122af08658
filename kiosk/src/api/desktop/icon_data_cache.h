#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// An icon text as a key of the icon cache, with its hash worked out once.
struct IconText {
    explicit IconText(const QString &text);

    QString text;
    size_t hash = 0;

    friend bool operator==(const IconText &a, const IconText &b) { return a.text == b.text; }
};

inline size_t qHash(const IconText &key, size_t seed = 0) noexcept
{
    return qHash(key.hash, seed);
}

// Decodes each distinct Base64 icon text once. A full pass over the
// catalogue (beginPass ... endPass) drops the icons it did not use.
class IconDataCache {
public:
    // None for no icon or an image URL ("^https?://", case-sensitive); the
    // decoded bytes otherwise. Text that is not Base64 fails with ServerApiInvalidDataException.
    std::optional<QByteArray> decode(const std::optional<QString> &iconText);
    // As decode, and points the text at the one the cache keeps for its icon:
    // the texts of one icon then share their characters and compare at once.
    std::optional<QByteArray> decodeSharingText(std::optional<QString> &iconText);
    // Counts an icon decoded before as used in this pass, so the icon of a
    // kept view model stays for when its record changes.
    void keep(const IconText &iconText);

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
