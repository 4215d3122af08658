#pragma once

#include "models/fileset_model.h"

#include <QList>

// A badge of the details screen's status section.
struct FilesetStatusBadge {
    enum class Kind { problem, dependency, installed, updateAvailable };
    Kind kind = Kind::installed;

    friend bool operator==(const FilesetStatusBadge &, const FilesetStatusBadge &) = default;
};

// A problem: an installation error, a time-out, or a dependency that blocks
// installing or uninstalling.
bool hasStatusProblem(const FilesetModelBase &fileset);
bool hasDependencyCondition(const FilesetModelBase &fileset);
// The badges in their order; empty when the status section is not shown.
QList<FilesetStatusBadge> statusBadges(const FilesetModelBase &fileset);

// "Reinstall" in the top bar: not a purchased app, and installed or failed.
bool offersReinstall(const FilesetModelBase &fileset);
// "Go to App Store": a purchased app with a store address.
bool offersAppStore(const FilesetModelBase &fileset);
