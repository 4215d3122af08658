#pragma once

#include "models/fileset_model.h"

// What reporting a fileset's finished operation shows.
struct FilesetReport {
    enum class Kind {
        none,
        installed,            // "{title} successfully installed"
        updateScheduled,      // "{title} successfully scheduled for installation"
        uninstalled,          // "{title} successfully uninstalled"
        installationFailed,   // error message with detail
        uninstallationFailed, // error message with detail
        installationFailedDialog,
        vppLicenseDialog,
    };
    Kind kind = Kind::none;
    QString detail;          // the failure detail (English source text for a time-out)
    bool detailIsTimeout = false;
    bool offersRetryAction = false; // the dialog's retry sends the installation again
};

// Decides the report of a fileset whose report flag is set; none otherwise.
FilesetReport decideFilesetReport(const FilesetModelBase &fileset);
