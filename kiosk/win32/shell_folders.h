#pragma once

// The common application-data folder, as the registry's "Shell Folders" key
// of HKEY_LOCAL_MACHINE records it. Qt-free.

#include <optional>
#include <string>

struct CommonAppDataResult {
    // The "Common AppData" value; empty when the value does not exist.
    std::optional<std::wstring> folder;
    // A system error other than a missing value, with its text; 0 otherwise.
    unsigned long systemError = 0;
    std::wstring errorText;
};

CommonAppDataResult readCommonAppDataFolder();
