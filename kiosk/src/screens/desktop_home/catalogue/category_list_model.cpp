/*
 * Flattens the category tree into rows for a list view and ties their highlight to the shared
 * category filter. rebuild() lays out the rows from m_categories, m_globalName and the ids in
 * m_expanded, and resets the model only if the rows differ. toggle() and selectCategory() change
 * m_expanded first and then rebuild. Selecting a row only sets the filter; the subscription then
 * refreshes the highlight.
 */
#include "screens/desktop_home/catalogue/category_list_model.h"

#include "diagnostics/logging/logging.h"
#include "zpcld/catalogue_store/icon_address.h"

#include <utility>

CategoryListModel::CategoryListModel(SearchAndFilter &filters, QObject *parent)
    : QAbstractListModel(parent)
    , m_filters(filters)
    , m_globalName(QStringLiteral("All Categories"))
{
    // A new selection can move the highlight between any two rows, so the whole range is
    // announced, but for SelectedRole alone.
    m_rerenderer = makeSubscriber([this] {
        if (!m_rows.isEmpty()) {
            emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
        }
    });
    m_filters.addSubscriber(m_rerenderer);
    rebuild();
}

CategoryListModel::~CategoryListModel()
{
    m_filters.removeSubscriber(m_rerenderer);
}

int CategoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

bool CategoryListModel::isSelected(const Row &row) const
{
    const std::optional<FilesetCategoryModel> &selected = m_filters.categoryFilter.value();
    if (row.category.id == globalCategoryId) {
        return !selected;
    }
    return selected && *selected == row.category;
}

QString CategoryListModel::iconSource(const QString &iconData) const
{
    if (iconData.isEmpty() || iconData.startsWith(QLatin1String("assets/icons/"))) {
        return {};
    }
    const QString source = iconSourceForText(iconData);
    // A view may ask for this role again and again, so an unusable text is logged once and then
    // remembered until the set is emptied.
    if (source.isEmpty() && !m_reportedIcons.contains(iconData)) {
        // Bounded: a stream of ever new broken icons logs again rather than grows.
        if (m_reportedIcons.size() >= 1024) {
            m_reportedIcons.clear();
        }
        m_reportedIcons.insert(iconData);
        logger().w(QStringLiteral("Icon not shown: its address is not an http or https URL, nor Base64 data"));
    }
    return source;
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index out of range or with a parent, so the at() below stays within m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return row.category.name;
    case CategoryIdRole: return row.category.id;
    case IconDataRole: return row.category.iconData;
    case IconSourceRole: return iconSource(row.category.iconData);
    case IndentRole: return row.indent;
    case HasChildrenRole: return !row.category.subcategories.isEmpty();
    case ExpandedRole: return m_expanded.contains(row.category.id);
    case SelectedRole: return isSelected(row);
    default: return {};
    }
}

QHash<int, QByteArray> CategoryListModel::roleNames() const
{
    return {
        {CategoryIdRole, "categoryId"}, {NameRole, "name"},         {IconDataRole, "iconData"},
        {IndentRole, "indent"},         {HasChildrenRole, "hasChildren"}, {ExpandedRole, "expanded"},
        {SelectedRole, "selected"},     {IconSourceRole, "iconSource"},
    };
}

void CategoryListModel::setCategories(const std::optional<FilesetCategories> &categories)
{
    m_categories = categories;
    rebuild();
}

void CategoryListModel::setGlobalName(const QString &name)
{
    m_globalName = name;
    rebuild();
}

void CategoryListModel::appendRows(const QList<FilesetCategoryModel> &categories, int indent)
{
    for (const FilesetCategoryModel &category : sortCategories(categories)) {
        // A parent goes in just before its subtree. With three levels open the indents run 0, 24,
        // 48; a collapsed category hides its subtree, while the ids expanded inside it stay
        // remembered.
        m_rows.append({category, indent});
        if (m_expanded.contains(category.id)) {
            appendRows(category.subcategories.values(), indent + 24);
        }
    }
}

void CategoryListModel::rebuild()
{
    QList<Row> previous;
    previous.swap(m_rows);
    FilesetCategoryModel global;
    global.id = globalCategoryId;
    global.name = m_globalName;
    global.iconData = QStringLiteral("assets/icons/grid.svg");
    m_rows.append({global, 0});
    if (m_categories) {
        appendRows(m_categories->rootCategories.values(), 0);
    }
    // Every catalogue refresh lands here: an unchanged list keeps the
    // sidebar's entries instead of rebuilding them.
    if (m_rows == previous) {
        return;
    }
    // The old rows go back in place because views may still read the model until beginResetModel()
    // has announced the change.
    const QList<Row> fresh = std::exchange(m_rows, previous);
    beginResetModel();
    m_rows = fresh;
    endResetModel();
}

void CategoryListModel::toggle(int row)
{
    // Refusing a category without subcategories also ensures that a toggle changes the rows;
    // otherwise rebuild() would return early and the new ExpandedRole would go unannounced.
    if (row < 0 || row >= rowCount() || m_rows.at(row).category.subcategories.isEmpty()) {
        return;
    }
    if (m_onToggle) {
        m_onToggle();
    }
    const qint64 id = m_rows.at(row).category.id;
    if (m_expanded.contains(id)) {
        m_expanded.remove(id);
    } else {
        m_expanded.insert(id);
    }
    rebuild();
}

void CategoryListModel::select(int row)
{
    // Also catches the -1 that rowOfCategory() returns for a category without a row.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const FilesetCategoryModel &category = m_rows.at(row).category;
    if (category.id == globalCategoryId) {
        m_filters.categoryFilter.set(std::nullopt);
    } else {
        m_filters.categoryFilter.set(category);
    }
}

namespace {

// The ids from a root category down to the category, or none.
bool findPath(const QList<FilesetCategoryModel> &categories, qint64 id, QList<qint64> &path)
{
    // Searches depth first and takes an id back off when its branch fails. For 7 below 3 below 1
    // the path ends as 1, 3, 7.
    for (const FilesetCategoryModel &category : categories) {
        path.append(category.id);
        if (category.id == id || findPath(category.subcategories.values(), id, path)) {
            return true;
        }
        path.removeLast();
    }
    return false;
}

} // namespace

bool CategoryListModel::selectCategory(qint64 id)
{
    QList<qint64> path;
    if (!m_categories || !findPath(m_categories->rootCategories.values(), id, path)) {
        return false;
    }
    // The last id is the category itself; only its parents must be open for its row to exist.
    path.removeLast();
    for (const qint64 parent : std::as_const(path)) {
        m_expanded.insert(parent);
    }
    // Has to come before the row lookup, which finds only rows already laid out.
    rebuild();
    select(rowOfCategory(id));
    return true;
}

// Finds visible rows only: a category under a collapsed parent gives -1.
int CategoryListModel::rowOfCategory(qint64 id) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (m_rows.at(row).category.id == id) {
            return row;
        }
    }
    return -1;
}
