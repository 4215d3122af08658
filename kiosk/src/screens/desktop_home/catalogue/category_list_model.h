#pragma once

#include "screens/desktop_home/catalogue/fileset_categories.h"
#include "screens/desktop_home/catalogue/search_and_filter.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The sidebar's category rows: "All Categories" first, then the top-level
// categories and, below each expanded row, its subcategories (each level in
// display order, 24 pixels further in). Rows start collapsed. A row's
// highlight follows the category filter.
class CategoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the home screen state")

public:
    enum Role {
        CategoryIdRole = Qt::UserRole + 1,
        NameRole,
        IconDataRole,
        IndentRole,
        HasChildrenRole,
        ExpandedRole,
        SelectedRole,
        IconSourceRole, // a received icon's checked source; empty for a built-in one
    };

    CategoryListModel(SearchAndFilter &filters, QObject *parent = nullptr);
    ~CategoryListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCategories(const std::optional<FilesetCategories> &categories);
    void setGlobalName(const QString &name);
    // Called before a row expands or collapses (the sidebar re-measures).
    void setOnToggle(std::function<void()> onToggle) { m_onToggle = std::move(onToggle); }

    Q_INVOKABLE void toggle(int row);
    // Sets the category filter to the row's category (none for the global row).
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE int rowOfCategory(qint64 id) const;
    // Opens the category's parents and selects it; false when the tree has
    // no such category.
    bool selectCategory(qint64 id);

private:
    struct Row {
        FilesetCategoryModel category;
        int indent = 0;
        friend bool operator==(const Row &, const Row &) = default;
    };
    void rebuild();
    void appendRows(const QList<FilesetCategoryModel> &categories, int indent);
    bool isSelected(const Row &row) const;
    QString iconSource(const QString &iconData) const;

    SearchAndFilter &m_filters;
    Subscriber m_rerenderer;
    std::optional<FilesetCategories> m_categories;
    QString m_globalName;
    QSet<qint64> m_expanded;
    QList<Row> m_rows;
    std::function<void()> m_onToggle;
    mutable QSet<QString> m_reportedIcons; // icon texts logged as not shown
};
