#include "api/desktop/icon_data_cache.h"

#include "api/desktop/json_reader.h"

#include <algorithm>

namespace {

// A hash of the text's length and of 64 characters spread over it. Icon
// texts run to kilobytes and all begin with the same picture header: hashing
// them whole would cost more than the rest of a pass over the catalogue.
// Equal hashes are compared in full.
size_t sampledHash(const QString &text)
{
    const qsizetype length = text.size();
    const qsizetype step = std::max<qsizetype>(1, length / 64);
    size_t hash = size_t(length);
    for (qsizetype at = length - 1; at >= 0; at -= step) {
        hash = hash * 31 + text.at(at).unicode();
    }
    return hash;
}

bool isImageUrl(const QString &iconText)
{
    return iconText.startsWith(QLatin1String("http://")) || iconText.startsWith(QLatin1String("https://"));
}

} // namespace

IconText::IconText(const QString &text)
    : text(text)
    , hash(sampledHash(text))
{
}

std::optional<QByteArray> IconDataCache::decode(const std::optional<QString> &iconText)
{
    std::optional<QString> text = iconText;
    return decodeSharingText(text);
}

std::optional<QByteArray> IconDataCache::decodeSharingText(std::optional<QString> &iconText)
{
    if (!iconText || isImageUrl(*iconText)) {
        return std::nullopt;
    }
    const IconText key(*iconText);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        auto decoded = QByteArray::fromBase64Encoding(iconText->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw ServerApiInvalidDataException(QStringLiteral("iconData is neither an image URL nor Base64 data"));
        }
        ++m_decodeCount;
        it = m_entries.insert(key, {std::move(*decoded), m_pass});
    }
    it->pass = m_pass;
    *iconText = it.key().text;
    return it->bytes;
}

void IconDataCache::keep(const IconText &iconText)
{
    const auto it = m_entries.find(iconText);
    if (it != m_entries.end()) {
        it->pass = m_pass;
    }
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
