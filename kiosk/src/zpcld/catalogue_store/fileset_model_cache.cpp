/*
 * Keeps one converted list model per fileset revision id and reuses it while the record and its
 * status stay equal. Calls to model() belong between beginPass and endPass: beginPass raises the
 * pass number, model() stamps its entry with it, and endPass drops the entries with an older
 * stamp.
 */
#include "zpcld/catalogue_store/fileset_model_cache.h"

#include "zpcld/catalogue_store/convert_types.h"

void FilesetModelCache::beginPass(const QSet<qint64> &profileIds, const QHash<qint64, QString> &categoryNames)
{
    if (profileIds != m_profileIds || categoryNames != m_categoryNames) {
        m_entries.clear();
        m_profileIds = profileIds;
        m_categoryNames = categoryNames;
    }
    ++m_pass;
    m_inPass = true;
}

FilesetModel FilesetModelCache::model(const KioskFileset &fileset, const FilesetInstallationStatusPtr &status,
                                      IconDataCache &icons)
{
    auto it = m_entries.find(fileset.filesetRevisionId);
    if (it != m_entries.end() && it->model.installationStatus == status && it->source == fileset) {
        // A reused model skips the conversion, so its icon is marked as used here; otherwise the
        // icon cache would drop it at the end of its own pass.
        if (it->icon) {
            icons.keep(*it->icon);
        }
    } else {
        FilesetModel converted = convert_types::kioskFilesetAndStatusToFilesetModel(fileset, status, m_profileIds,
                                                                                    m_categoryNames, icons);
        ++m_conversionCount;
        std::optional<IconText> icon;
        if (converted.iconIsImageData) {
            icon.emplace(*converted.iconText);
        }
        it = m_entries.insert(fileset.filesetRevisionId, {fileset, std::move(converted), std::move(icon), 0});
    }
    it->pass = m_pass;
    return it->model;
}

void FilesetModelCache::endPass()
{
    if (!m_inPass) {
        return;
    }
    m_inPass = false;
    m_entries.removeIf([this](const QHash<qint64, Entry>::iterator &it) { return it->pass != m_pass; });
}
