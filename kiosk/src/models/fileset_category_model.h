#pragma once

#include <QMap>
#include <QString>

#include <optional>

// One category of the catalogue tree.
struct FilesetCategoryModel {
    qint64 id = -1;
    QString name;
    QString iconData;
    std::optional<qint64> parentId; // none for a top-level category
    QMap<qint64, FilesetCategoryModel> subcategories;

    friend bool operator==(const FilesetCategoryModel &, const FilesetCategoryModel &) = default;
};
