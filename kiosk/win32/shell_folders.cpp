/*
 * Reads one value through RegistryKey and sorts the outcome into three cases: a folder, no folder
 * without an error, or an error with its text. A value of a non-string type also ends as no folder
 * without an error.
 */
#include "shell_folders.h"

#include "registry_key.h"
#include "system_error_text.h"

CommonAppDataResult readCommonAppDataFolder()
{
    CommonAppDataResult result;
    RegistryKey key;
    LSTATUS status = key.open(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", KEY_READ);
    if (status == ERROR_SUCCESS) {
        // Only a missing value counts as absent; a missing key is an error.
        status = key.readString(L"Common AppData", result.folder);
        if (status == ERROR_FILE_NOT_FOUND) {
            status = ERROR_SUCCESS;
        }
    }
    if (status != ERROR_SUCCESS) {
        result.folder.reset();
        result.systemError = static_cast<unsigned long>(status);
        result.errorText = systemErrorText(result.systemError);
    }
    return result;
}
