#pragma once

#include "models/fileset_model.h"

#include <QList>
#include <QString>

// What an action area shows for its action status.
struct FilesetActionView {
    enum class Kind { install, uninstall, requesting, requested, uninstalling };
    Kind kind = Kind::install;
    const char *label = nullptr; // English source text; none while requesting
    bool enabled = false;
    bool hasPress = false;       // a press does something (install or uninstall)
    bool secondStyle = false;    // the split button's white style
    bool offersFurtherActions = true;
};

struct SplitActionEntry {
    enum class Kind { goToAppStore, reinstall };
    Kind kind;
    const char *label;
    QString icon;

    friend bool operator==(const SplitActionEntry &, const SplitActionEntry &) = default;
};

// The action status an area starts with: the fileset's status, except that
// an installed fileset with an update available counts as not installed.
FilesetStatus deriveActionStatus(const FilesetModelBase &fileset);

FilesetActionView filesetActionView(FilesetStatus actionStatus, const FilesetModelBase &fileset, bool connected);

// The drop-down entries of the split button; none when it is off.
QList<SplitActionEntry> getSplitActions(const FilesetModelBase &fileset, FilesetStatus actionStatus,
                                        bool splitButton);
