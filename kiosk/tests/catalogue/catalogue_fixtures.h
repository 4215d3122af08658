/*
 * Builds category and fileset models for tests, with defaults that leave a test to state only the
 * values it cares about.
 */
#pragma once

#include "models/fileset_category_model.h"
#include "models/fileset_model.h"

#include <memory>

inline FilesetCategoryModel category(qint64 id, const QString &name, std::optional<qint64> parentId = std::nullopt)
{
    FilesetCategoryModel model;
    model.id = id;
    model.name = name;
    model.parentId = parentId;
    return model;
}

inline FilesetModel fileset(qint64 id, const QString &title, FilesetStatus status = FilesetStatus::notInstalled,
                            std::optional<qint64> categoryId = std::nullopt, FilesetType type = FilesetType::app)
{
    FilesetModel model;
    model.filesetRevisionId = id;
    model.title = title;
    /* The status sits behind a shared pointer, so it must be allocated before the next line writes
       through it. A new one per call keeps two models from sharing a status. */
    model.installationStatus = std::make_shared<FilesetInstallationStatusModel>();
    model.installationStatus->status = status;
    model.categoryId = categoryId;
    model.type = type;
    model.installability = FilesetInstallability::installable;
    model.uninstallability = FilesetInstallability::uninstallable;
    return model;
}
