#pragma once

#include "models/fileset_model.h"
#include "screens/desktop_home/catalogue/fileset_categories.h"
#include "screens/desktop_home/catalogue/search_and_filter.h"

#include <QList>

// The tests that decide whether the catalogue lists a fileset.
bool matchesCategory(const FilesetModel &fileset, const std::optional<FilesetCategoryModel> &category,
                     const FilesetCategories *categories);
bool matchesStatus(const FilesetModel &fileset, const std::optional<FilterStatus> &status);
bool matchesSearch(const FilesetModel &fileset, const std::optional<QString> &text);
bool matchesType(const FilesetModel &fileset, const std::optional<FilesetType> &type);

bool filesetShouldBeDisplayed(const FilesetModel &fileset, const SearchAndFilter &filters,
                              const FilesetCategories *categories);
QList<FilesetModel> getFilteredFilesets(const QList<FilesetModel> &filesets, const SearchAndFilter &filters,
                                        const FilesetCategories *categories);

// Updates that are not installed first, then by lower-cased title.
bool isNotInstalledUpdate(const FilesetModel &fileset);
void sortNotInstalledUpdatesToTheTop(QList<FilesetModel> &filesets);

// Available types ordered by their lower-cased enumeration names.
QList<FilesetType> sortTypes(const QList<FilesetType> &types);
QString filesetTypeName(FilesetType type);
