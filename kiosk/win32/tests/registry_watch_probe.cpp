// Watches the client configuration key while a test script changes it (or
// not), and reports whether a change was notified.
//   registry_watch_probe change|none STOPFILE
// Prints "armed" once the notification is armed, then tests the event until
// STOPFILE exists, tests once more and exits 0 when what it saw matches the
// expectation, 1 when not, 2 on a system error.

#include "win32_configuration_registry.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool fileExists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int fail(const char *what, const RegistryStatus &status)
{
    std::printf("%s failed: %ld %ls\n", what, status.code, status.message.c_str());
    return 2;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::printf("usage: registry_watch_probe change|none STOPFILE\n");
        return 2;
    }
    const bool expectChange = std::wstring(argv[1]) == L"change";
    const std::wstring stopFile = argv[2];

    Win32ConfigurationRegistry registry;
    RegistryOpen<ConfigurationRegistryWatch> opened = registry.openWatch();
    if (!opened.status.ok()) {
        return fail("openWatch", opened.status);
    }
    ConfigurationRegistryWatch &watch = *opened.handle;
    if (watch.testChanged().value != true) {
        std::printf("the new event was not signalled\n");
        return 1;
    }
    if (RegistryStatus armed = watch.armChangeNotification(); !armed.ok()) {
        return fail("armChangeNotification", armed);
    }
    std::printf("armed\n");
    std::fflush(stdout);

    bool changed = false;
    // At most ten minutes: the script stops us long before.
    for (int i = 0; i < 60000 && !changed; ++i) {
        const bool stopping = fileExists(stopFile);
        RegistryRead<bool> test = watch.testChanged();
        if (!test.status.ok()) {
            return fail("testChanged", test.status);
        }
        changed = *test.value;
        if (stopping) {
            break;
        }
        Sleep(10);
    }
    std::printf("%s\n", changed ? "changed" : "unchanged");
    return changed == expectChange ? 0 : 1;
}
