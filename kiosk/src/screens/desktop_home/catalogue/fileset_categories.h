#pragma once

#include "models/fileset_category_model.h"
#include "models/fileset_model.h"

#include <QHash>
#include <QList>

// Category id 0 is the "All Categories" entry of the sidebar.
inline constexpr qint64 globalCategoryId = 0;

// An insertion-ordered map from category id to record. Putting an id that
// is already present keeps its first position.
class CategoryMap {
public:
    void put(const FilesetCategoryModel &category);
    bool contains(qint64 id) const { return m_records.contains(id); }
    const FilesetCategoryModel *find(qint64 id) const;
    FilesetCategoryModel *find(qint64 id);
    const QList<qint64> &keys() const { return m_keys; }
    QList<FilesetCategoryModel> values() const;
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QList<qint64> m_keys;
    QHash<qint64, FilesetCategoryModel> m_records;
};

// The part of the category tree the current filesets need. Every record
// carries its kept children in `subcategories`.
struct FilesetCategories {
    CategoryMap rootCategories;
    CategoryMap usedCategories;
};

// Keeps every category a fileset uses together with all of its ancestors.
// A broken parent chain (missing or cyclic) ends the walk and the record
// becomes a top-level entry.
FilesetCategories trimCategories(const QList<FilesetCategoryModel> &categories, const QList<FilesetModel> &filesets);

// Display order: by lower-cased name, code unit by code unit.
QList<FilesetCategoryModel> sortCategories(QList<FilesetCategoryModel> categories);
QList<FilesetCategoryModel> sortCategories(const QMap<qint64, FilesetCategoryModel> &categories);
