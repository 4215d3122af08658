#include "zpcld/catalogue_store/icon_data_cache.h"

#include "diagnostics/logging/logging.h"
#include "json/json_reader.h"
#include "zpcld/catalogue_store/icon_address.h"

#include <algorithm>

namespace {

// A hash of the text's length and of 64 characters spread over it. Icon
// texts run to kilobytes and all begin with the same picture header: hashing
// them whole would cost more than the rest of a pass over the catalogue.
// Equal hashes are compared in full.
size_t sampledHash(const QByteArray &text)
{
    const qsizetype length = text.size();
    const qsizetype step = std::max<qsizetype>(1, length / 64);
    size_t hash = size_t(length);
    for (qsizetype at = length - 1; at >= 0; at -= step) {
        hash = hash * 31 + static_cast<unsigned char>(text.at(at));
    }
    return hash;
}

bool isImageUrl(const QByteArray &iconText)
{
    return iconText.startsWith("http://") || iconText.startsWith("https://");
}

} // namespace

IconText::IconText(const Utf8Text &text)
    : text(text)
    , hash(sampledHash(text.bytes()))
{
}

bool IconDataCache::checkSharingText(std::optional<Utf8Text> &iconText)
{
    if (!iconText) {
        return false;
    }
    const bool imageUrl = isImageUrl(iconText->bytes());
    if (imageUrl && isWebIconAddress(QString::fromUtf8(iconText->bytes()))) {
        return false;
    }
    const IconText key(*iconText);
    auto it = m_passes.find(key);
    if (it == m_passes.end()) {
        if (imageUrl) {
            logger().w(QStringLiteral("Icon not shown: its address is not an http or https URL"));
        } else {
            if (!QByteArray::fromBase64Encoding(iconText->bytes(), QByteArray::AbortOnBase64DecodingErrors)) {
                throw ServerApiInvalidDataException(QStringLiteral("iconData is neither an image URL nor Base64 data"));
            }
            ++m_decodeCount;
        }
        it = m_passes.insert(key, m_pass);
    }
    *it = m_pass;
    *iconText = it.key().text;
    return !imageUrl;
}

void IconDataCache::keep(const IconText &iconText)
{
    const auto it = m_passes.find(iconText);
    if (it != m_passes.end()) {
        *it = m_pass;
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
    m_passes.removeIf([this](const QHash<IconText, quint64>::iterator &it) { return *it != m_pass; });
}
