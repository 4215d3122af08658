#include "api/desktop/icon_data_cache.h"

#include "api/desktop/json_reader.h"

#include <algorithm>

size_t qHash(const IconText &key, size_t seed) noexcept
{
    const qsizetype length = key.text.size();
    const qsizetype step = std::max<qsizetype>(1, length / 64);
    size_t hash = size_t(length);
    for (qsizetype at = length - 1; at >= 0; at -= step) {
        hash = hash * 31 + key.text.at(at).unicode();
    }
    return qHash(hash, seed);
}

std::optional<QByteArray> IconDataCache::decode(const std::optional<QString> &iconText)
{
    if (!iconText || iconText->startsWith(QLatin1String("http://"))
        || iconText->startsWith(QLatin1String("https://"))) {
        return std::nullopt;
    }
    const IconText key{*iconText};
    auto it = m_entries.find(key);
    if (it != m_entries.end() && it.key().text.constData() != iconText->constData()) {
        // The same icon in a new text: the new text becomes the key, as the
        // next states hand that one on, and texts that share their
        // characters compare at once.
        Entry entry = std::move(*it);
        m_entries.erase(it);
        it = m_entries.insert(key, std::move(entry));
    }
    if (it == m_entries.end()) {
        auto decoded = QByteArray::fromBase64Encoding(iconText->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw ServerApiInvalidDataException(QStringLiteral("iconData is neither an image URL nor Base64 data"));
        }
        ++m_decodeCount;
        it = m_entries.insert(key, {std::move(*decoded), m_pass});
    }
    it->pass = m_pass;
    return it->bytes;
}

void IconDataCache::beginPass()
{
    ++m_pass;
    m_inPass = true;
}

void IconDataCache::endPass()
{
    if (!m_inPass) {
        return;
    }
    m_inPass = false;
    m_entries.removeIf([this](const QHash<IconText, Entry>::iterator &it) { return it->pass != m_pass; });
}
