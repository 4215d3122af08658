/*
 * Declares the free functions that turn daemon records into catalogue view models: enum mappings,
 * a type lookup, and builders for list entries, details and categories. Both fileset builders take
 * the icon cache by non-const reference, so a conversion may change it.
 */
#pragma once

#include "models/fileset_category_model.h"
#include "models/fileset_model.h"
#include "zpcld/catalogue_store/icon_data_cache.h"
#include "zpcld/records/controller_state.h"

#include <QHash>
#include <QSet>

// Conversion of the daemon's records into the catalogue's view models.
namespace convert_types {

FilesetStatus filesetStatusMap(KioskFilesetStatus status);
// The one mapping that may give no result: a caller has to handle the empty optional.
std::optional<FilesetType> filesetTypeMap(KioskInfoFilesetType type);
FilesetInstallability installabilityMap(KioskFilesetInstallability installability);
FilesetRebootMode rebootModeMap(KioskFilesetRebootMode mode);

FilesetType getFilesetType(const KioskFileset &fileset, const QSet<qint64> &profileIds);

// The result depends on the profile ids and category names too, so a kept model is stale once
// either changes.
FilesetModel kioskFilesetAndStatusToFilesetModel(const KioskFileset &fileset, FilesetInstallationStatusPtr status,
                                                 const QSet<qint64> &profileIds,
                                                 const QHash<qint64, QString> &categoryNames, IconDataCache &icons);

FilesetDetailsModel kioskFilesetAndStatusToDetailsModel(const KioskFileset &fileset,
                                                        FilesetInstallationStatusPtr status, IconDataCache &icons);

FilesetCategoryModel kioskCategoryToCategoryModel(const KioskCategory &category);

} // namespace convert_types
