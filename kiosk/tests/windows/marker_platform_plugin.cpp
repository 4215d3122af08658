// A stand-in platform plugin that only records being loaded: when its DLL is
// mapped into a process it writes an empty file named after itself with
// ".loaded" appended. Its metadata names it the platforms "windows" and
// "zpmarker", so Qt loads it from a folder it is told to search for platform
// plugins when asked for either (for "windows" Qt may prefer its own plugin).
#include <QObject>

#include <windows.h>

class MarkerPlatformPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                      "marker_platform_plugin.json")
};

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH + 8] = {};
        const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            wcscat(path, L".loaded");
            HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
            }
        }
    }
    return TRUE;
}

#include "marker_platform_plugin.moc"
