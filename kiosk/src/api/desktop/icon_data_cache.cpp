#include "api/desktop/icon_data_cache.h"

#include "api/desktop/json_reader.h"

std::optional<QByteArray> IconDataCache::decode(const std::optional<QString> &iconText)
{
    if (!iconText || iconText->startsWith(QLatin1String("http://"))
        || iconText->startsWith(QLatin1String("https://"))) {
        return std::nullopt;
    }
    auto it = m_entries.find(*iconText);
    if (it == m_entries.end()) {
        auto decoded = QByteArray::fromBase64Encoding(iconText->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw JsonTypeError(QStringLiteral("iconData is neither an image URL nor Base64 data"));
        }
        ++m_decodeCount;
        it = m_entries.insert(*iconText, {std::move(*decoded), m_pass});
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
    m_entries.removeIf([this](const QHash<QString, Entry>::iterator &it) { return it->pass != m_pass; });
}
