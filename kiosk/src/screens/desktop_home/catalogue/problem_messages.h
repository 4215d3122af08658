#pragma once

#include "models/fileset_model.h"

#include <optional>

// The texts explaining a fileset's problem, as English source texts of the
// "Kiosk" catalogue (translate them where they are shown).

// The one-line text of a card's tooltip or a status badge. Throws
// std::logic_error for a status that is no problem.
const char *installationErrorMessage(const FilesetInstallationStatusModel &status,
                                     const std::optional<FilesetInstallability> &installability,
                                     const std::optional<FilesetInstallability> &uninstallability);

struct ErrorMessageTexts {
    const char *title = nullptr;
    const char *description = nullptr;
    const char *note = nullptr; // the purchased-app cases only
};

// The texts of the installation dialogs; none for statuses without a dialog
// (uninstallation error, time-out).
std::optional<ErrorMessageTexts> errorMessage(const FilesetModelBase &fileset);

// Whether the installation-failed dialog offers "Try Again".
bool isRetryStatus(const FilesetModelBase &fileset);
