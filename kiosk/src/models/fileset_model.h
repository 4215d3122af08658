#pragma once

#include "json/utf8_text.h"
#include "models/fileset_installation_status_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

enum class FilesetType { app, book, profile, update, all };

enum class FilesetInstallability {
    installable,
    uninstallable,
    deviceRequiresMDMEnrolment,
    dependencyIsNotInstallable,
    dependentIsInstalled,
    installed,
    notInstalled,
    notUninstallable,
    reinstallable,
    vppIsNotReinstallable,
};

enum class FilesetRebootMode { none, soft, hard };

// What the catalogue views show of one fileset. Set once when built, except
// the shared installation status, which changes with the daemon's reports.
struct FilesetModelBase {
    qint64 filesetRevisionId = -1;
    QString title;
    FilesetInstallationStatusPtr installationStatus;
    FilesetType type = FilesetType::app;
    std::optional<Utf8Text> iconText; // an image URL or Base64 image data
    bool iconIsImageData = false;       // the text is Base64 image data, checked
    std::optional<QString> publisher;
    std::optional<QString> itunesStoreUrl;
    std::optional<FilesetInstallability> installability;
    std::optional<FilesetInstallability> uninstallability;
    std::optional<FilesetRebootMode> rebootMode;
    QString description;
    bool isVpp = false;
    bool updateAvailable = false;

    FilesetStatus status() const
    {
        return installationStatus ? installationStatus->status : FilesetStatus::uninitialized;
    }
};

// A fileset of the list.
struct FilesetModel : FilesetModelBase {
    std::optional<QString> categoryName;
    std::optional<qint64> categoryId;

    friend bool operator==(const FilesetModel &a, const FilesetModel &b)
    {
        return a.filesetRevisionId == b.filesetRevisionId && a.title == b.title && a.status() == b.status()
            && a.type == b.type && a.iconText == b.iconText && a.categoryName == b.categoryName;
    }
};

// A fileset on the details screen.
struct FilesetDetailsModel : FilesetModelBase {
    std::optional<QString> version;
    std::optional<QString> size;
    std::optional<QDateTime> releaseDate; // local time

    friend bool operator==(const FilesetDetailsModel &a, const FilesetDetailsModel &b)
    {
        return a.filesetRevisionId == b.filesetRevisionId && a.title == b.title && a.status() == b.status()
            && a.description == b.description && a.iconText == b.iconText;
    }
};
