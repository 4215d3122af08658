#pragma once

#include "models/fileset_model.h"
#include "zpcld/catalogue_store/icon_data_cache.h"
#include "zpcld/records/kiosk_fileset.h"

#include <QHash>
#include <QSet>

// The catalogue's list models of the last pass, each kept with the record and
// the status it was built from. A state hands an unchanged record on with its
// data shared, so comparing it with the kept one costs little, and a pass
// converts only the records that changed. A pass (beginPass ... endPass)
// drops the filesets it did not see.
class FilesetModelCache {
public:
    // A change of the profiles or of the category names converts every
    // record again, as the type and the category name depend on them.
    void beginPass(const QSet<qint64> &profileIds, const QHash<qint64, QString> &categoryNames);
    FilesetModel model(const KioskFileset &fileset, const FilesetInstallationStatusPtr &status, IconDataCache &icons);
    void endPass();

    qsizetype size() const { return m_entries.size(); }
    int conversionCount() const { return m_conversionCount; }

private:
    struct Entry {
        KioskFileset source;
        FilesetModel model;
        std::optional<IconText> icon;
        quint64 pass = 0;
    };

    QHash<qint64, Entry> m_entries;
    QSet<qint64> m_profileIds;
    QHash<qint64, QString> m_categoryNames;
    quint64 m_pass = 0;
    bool m_inPass = false;
    int m_conversionCount = 0;
};
