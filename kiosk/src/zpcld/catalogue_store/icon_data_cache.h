#pragma once

#include "json/utf8_text.h"

#include <QHash>

#include <optional>

// An icon text as a key of the icon cache, with its hash worked out once.
struct IconText {
    explicit IconText(const Utf8Text &text);

    Utf8Text text;
    size_t hash = 0;

    friend bool operator==(const IconText &a, const IconText &b) { return a.text == b.text; }
};

inline size_t qHash(const IconText &key, size_t seed = 0) noexcept
{
    return qHash(key.hash, seed);
}

// Checks each distinct Base64 icon text once, by decoding it, and keeps one
// copy of the text: the screens hand the text to the received-icon image
// provider, which decodes the picture when it is shown, so the decoded bytes
// are not kept. A full pass over the catalogue (beginPass ... endPass) drops
// the icons it did not use.
class IconDataCache {
public:
    // False for no icon or an image URL ("^https?://", case-sensitive); true
    // for Base64 image data, and then points the text at the one the cache
    // keeps for its icon: the texts of one icon share their bytes and
    // compare at once. Text that is neither fails with ServerApiInvalidDataException.
    // An image URL that is not a web address with a host is shown as the
    // placeholder, and logged once while the cache holds it.
    bool checkSharingText(std::optional<Utf8Text> &iconText);
    // Counts an icon checked before as used in this pass, so the icon of a
    // kept view model stays for when its record changes.
    void keep(const IconText &iconText);

    void beginPass();
    void endPass();
    qsizetype size() const { return m_passes.size(); }
    int decodeCount() const { return m_decodeCount; }

private:
    QHash<IconText, quint64> m_passes; // the last pass each icon was used in
    quint64 m_pass = 0;
    bool m_inPass = false;
    int m_decodeCount = 0;
};
