/*
 * Cuts the full category list down to the categories the filesets use plus their ancestors, and
 * builds the tree the catalogue shows from them. trimCategories indexes the records, walks up from
 * each used category, attaches every kept category to its parent or makes it a root, and only then
 * copies out the nested records. Cycles must be broken while attaching, because withSubtree
 * recurses without a guard of its own. CategoryMap keeps the order in which categories were first
 * met, which a plain hash would lose.
 */
#include "screens/desktop_home/catalogue/fileset_categories.h"

#include "diagnostics/logging/logging.h"

#include <QSet>

#include <algorithm>

void CategoryMap::put(const FilesetCategoryModel &category)
{
    // Putting ids 5, 3, 5 leaves the keys 5, 3, with the later record stored for 5. Without this
    // test the key would appear twice and values() would return the record twice.
    if (!m_records.contains(category.id)) {
        m_keys.append(category.id);
    }
    m_records.insert(category.id, category);
}

const FilesetCategoryModel *CategoryMap::find(qint64 id) const
{
    // The pointer leads into the hash, so it must not be kept across a later put().
    const auto it = m_records.constFind(id);
    return it == m_records.cend() ? nullptr : &*it;
}

FilesetCategoryModel *CategoryMap::find(qint64 id)
{
    const auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &*it;
}

QList<FilesetCategoryModel> CategoryMap::values() const
{
    QList<FilesetCategoryModel> result;
    result.reserve(m_keys.size());
    for (qint64 id : m_keys) {
        result.append(m_records.value(id));
    }
    return result;
}

namespace {

// Gives distinct ids in order of first use: filesets with categories 7, none, 3, 7 yield 7, 3.
QList<qint64> usedCategoryIds(const QList<FilesetModel> &filesets)
{
    QList<qint64> ids;
    QSet<qint64> seen;
    for (const FilesetModel &fileset : filesets) {
        if (fileset.categoryId && !seen.contains(*fileset.categoryId)) {
            seen.insert(*fileset.categoryId);
            ids.append(*fileset.categoryId);
        }
    }
    return ids;
}

bool reaches(const QHash<qint64, qint64> &attachedParent, qint64 from, qint64 target)
{
    QSet<qint64> visited;
    for (std::optional<qint64> id = from; id; ) {
        // Tested before any step, so a category that names itself as its parent counts as a cycle.
        if (*id == target) {
            return true;
        }
        if (visited.contains(*id) || !attachedParent.contains(*id)) {
            return false;
        }
        visited.insert(*id);
        id = attachedParent.value(*id);
    }
    return false;
}

FilesetCategoryModel withSubtree(const QHash<qint64, FilesetCategoryModel> &index,
                                 const QHash<qint64, QList<qint64>> &children, qint64 id)
{
    FilesetCategoryModel record = index.value(id);
    // Children the incoming record already carries are discarded, since they may include
    // categories that no fileset uses.
    record.subcategories.clear();
    for (qint64 child : children.value(id)) {
        record.subcategories.insert(child, withSubtree(index, children, child));
    }
    return record;
}

} // namespace

FilesetCategories trimCategories(const QList<FilesetCategoryModel> &categories, const QList<FilesetModel> &filesets)
{
    QHash<qint64, FilesetCategoryModel> index;
    for (const FilesetCategoryModel &category : categories) {
        index.insert(category.id, category);
    }

    QList<qint64> used;
    QSet<qint64> usedSet;
    for (qint64 start : usedCategoryIds(filesets)) {
        // Starts empty for each walk and stops a cyclic parent chain, which would otherwise never
        // end.
        QSet<qint64> walked;
        for (std::optional<qint64> id = start; id && !walked.contains(*id); ) {
            walked.insert(*id);
            const auto it = index.constFind(*id);
            if (it == index.cend()) {
                logger().e(QStringLiteral("Category ID %1 referenced in filesets is missing from categories list.").arg(*id));
                break;
            }
            if (!usedSet.contains(*id)) {
                usedSet.insert(*id);
                used.append(*id);
            }
            id = it->parentId;
        }
    }

    QList<qint64> roots;
    QHash<qint64, QList<qint64>> children;
    QHash<qint64, qint64> attachedParent;
    // Each ancestor found in the index was added to used by the walk, so a parent attached here is
    // itself a kept category. With 1 and 2 naming each other as parent and 1 met first, 1 is
    // attached under 2; then 2 finds that its parent 1 already leads back to it and becomes the
    // root.
    for (qint64 id : used) {
        const std::optional<qint64> parentId = index.value(id).parentId;
        if (!parentId) {
            roots.append(id);
        } else if (!index.contains(*parentId)) {
            logger().e(QStringLiteral("Missing parent category %1, using root instead").arg(*parentId));
            roots.append(id);
        } else if (reaches(attachedParent, *parentId, id)) {
            logger().e(QStringLiteral("Category %1 is part of a parent cycle, using root instead").arg(id));
            roots.append(id);
        } else {
            children[*parentId].append(id);
            attachedParent.insert(id, *parentId);
        }
    }

    FilesetCategories result;
    for (qint64 id : used) {
        result.usedCategories.put(withSubtree(index, children, id));
    }
    for (qint64 id : roots) {
        // The lookup cannot fail, as every root comes from used and was put just above.
        result.rootCategories.put(*result.usedCategories.find(id));
    }
    return result;
}

QList<FilesetCategoryModel> sortCategories(QList<FilesetCategoryModel> categories)
{
    // Names that differ only in case compare equal and keep their incoming order.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const FilesetCategoryModel &a, const FilesetCategoryModel &b) {
                         return a.name.toLower() < b.name.toLower();
                     });
    return categories;
}

QList<FilesetCategoryModel> sortCategories(const QMap<qint64, FilesetCategoryModel> &categories)
{
    // QMap hands out its values by ascending id, so equal names end up ordered by id.
    return sortCategories(categories.values());
}
