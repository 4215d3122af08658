/*
 * Carries out the launcher's system operations with Win32 calls, converting UTF-8 strings to
 * UTF-16 on the way in and back on the way out. Failures become empty values, false or an error
 * code in the result, not exceptions of its own. An installer is handled in steps: its file is
 * opened, the signature is read through that open file, and a process is created whose wait also
 * watches the shared stop event. A service is likewise opened first, then started and polled
 * through the returned object.
 */
#include "win32_launcher_system.h"

#include "launcher_messages.h"
#include "safe_folder.h"
#include "signature_reader.h"
#include "text_conversion.h"

#include <winver.h>
#include <wtsapi32.h>

#include <cwchar>
#include <iterator>
#include <vector>

namespace zp::launcher::win32 {

namespace {

// Counted in wide characters including the terminator, so the longest path that fits has 259.
constexpr DWORD pathBufferSize = 260;
// Windows Installer holds this mutex while it runs an installation. The Global prefix makes the
// name reach across sessions.
constexpr const wchar_t *windowsInstallerMutex = L"Global\\_MSIExecute";

// One language and code page of a version resource's string tables.
struct VersionTranslation {
    WORD language;
    WORD codePage;
};

// The whole version resource of a file, empty when it has none.
std::vector<unsigned char> versionResource(const std::string &path)
{
    const std::wstring widePath = toWide(path);
    DWORD ignored = 0;
    // The size must be asked first because the resource is copied into a buffer the caller
    // provides; zero means no readable version resource.
    const DWORD size = GetFileVersionInfoSizeW(widePath.c_str(), &ignored);
    if (size == 0) {
        return {};
    }
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(widePath.c_str(), 0, size, data.data())) {
        return {};
    }
    return data;
}

// Keeps the installer file open for as long as the object lives, and with it the sharing limits
// set in openInstallerFile.
class Win32InstallerFile : public InstallerFile {
public:
    explicit Win32InstallerFile(UniqueFileHandle file) : _file(std::move(file)) {}
    HANDLE handle() const { return _file.get(); }

private:
    UniqueFileHandle _file;
};

class Win32InstallerProcess : public InstallerProcess {
public:
    Win32InstallerProcess(UniqueKernelHandle process, HANDLE stopEvent)
        : _process(std::move(process)), _stopEvent(stopEvent)
    {
    }

    // Waits for whichever comes first: the end of the process, the stop event or the time limit.
    // The process is first in the array, and the lowest signalled index is reported, so an
    // installer that has ended counts as ended even if a stop was requested too.
    ProcessWait waitForEndOrStop(std::uint32_t limitMs) override
    {
        const HANDLE handles[] = {_process.get(), _stopEvent};
        switch (WaitForMultipleObjects(2, handles, FALSE, limitMs)) {
        case WAIT_OBJECT_0:
            return ProcessWait::ended;
        case WAIT_TIMEOUT:
            return ProcessWait::timedOut;
        default:
            // The stop event, or a wait that failed: either way the installer is left alone.
            return ProcessWait::stopped;
        }
    }

    // Call this after the wait has reported the end: for a process still running Windows succeeds
    // and gives 259 (STILL_ACTIVE) as the code.
    std::optional<std::uint32_t> exitCode() override
    {
        DWORD code = 0;
        if (!GetExitCodeProcess(_process.get(), &code)) {
            return std::nullopt;
        }
        return code;
    }

private:
    UniqueKernelHandle _process;
    HANDLE _stopEvent;
};

// Keeps the service handle for a start request followed by repeated status queries.
class Win32ControlledService : public ControlledService {
public:
    Win32ControlledService(UniqueServiceHandle manager, UniqueServiceHandle service)
        : _manager(std::move(manager)), _service(std::move(service))
    {
    }

    // Zero means the request was accepted, not that the service is running yet; queryStatus shows
    // when it gets there.
    std::uint32_t start() override { return StartServiceW(_service.get(), 0, nullptr) ? 0 : GetLastError(); }

    // The first field is the error of the query itself, the last the service's exit code, filled
    // in just for a stopped service. Pending and paused states are reported as other.
    ServiceStatusReading queryStatus() override
    {
        SERVICE_STATUS_PROCESS status{};
        DWORD needed = 0;
        if (!QueryServiceStatusEx(_service.get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<LPBYTE>(&status),
                                  sizeof(status), &needed)) {
            return {GetLastError(), ServiceState::other, 0};
        }
        switch (status.dwCurrentState) {
        case SERVICE_RUNNING:
            return {0, ServiceState::running, 0};
        case SERVICE_STOPPED:
            return {0, ServiceState::stopped, status.dwWin32ExitCode};
        default:
            return {0, ServiceState::other, 0};
        }
    }

private:
    // Declared first, closed last.
    UniqueServiceHandle _manager;
    UniqueServiceHandle _service;
};

} // namespace

Win32LauncherSystem::Win32LauncherSystem(HANDLE stopEvent) : _stopEvent(stopEvent) {}

std::uint64_t Win32LauncherSystem::tickCountMs()
{
    // The 64-bit counter does not wrap after 49.7 days as the 32-bit one does. It counts from
    // system start, so it suits intervals, not dates.
    return GetTickCount64();
}

bool Win32LauncherSystem::waitForStop(std::uint32_t ms)
{
    return WaitForSingleObject(_stopEvent, ms) == WAIT_OBJECT_0;
}

LocalTime Win32LauncherSystem::localTime()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void Win32LauncherSystem::writeConsoleLine(const std::string &line)
{
    writeStandardOutput(line + "\n");
}

std::string Win32LauncherSystem::logFolder(const std::string &folderName)
{
    return toUtf8(safeLogFolder(toWide(folderName)));
}

std::optional<std::uint64_t> Win32LauncherSystem::fileSize(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    // The size comes in two 32-bit halves. The high one is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined. High 1 and low 5 give 4294967301.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void Win32LauncherSystem::replaceFile(const std::string &from, const std::string &to)
{
    // The flag lets the move overwrite an existing target; without it the call would fail there.
    // The result is not passed on to the caller.
    MoveFileExW(toWide(from).c_str(), toWide(to).c_str(), MOVEFILE_REPLACE_EXISTING);
}

void Win32LauncherSystem::appendToFile(const std::string &path, const std::string &bytes)
{
    // Append access without general write access makes the system put the data at the current end
    // of the file. Others may read the file meanwhile but not write to it. A missing file is
    // created, a missing folder is not.
    UniqueFileHandle file(CreateFileW(toWide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool Win32LauncherSystem::registerEventSource(const std::string &sourceName)
{
    // Registration is tried once per object. Later calls ignore their name and return the first
    // outcome, so a failure is not retried.
    std::call_once(_eventSourceOnce,
                   [&] { _eventSource.reset(RegisterEventSourceW(nullptr, toWide(sourceName).c_str())); });
    return static_cast<bool>(_eventSource);
}

void Win32LauncherSystem::reportWarningEvent(const std::string &text)
{
    // Without a successful registerEventSource beforehand the warning is dropped.
    if (!_eventSource) {
        return;
    }
    const std::wstring wide = toWide(text);
    LPCWSTR strings[] = {wide.c_str()};
    // The event's message is the line itself: the source's message file maps
    // this identifier to "%1".
    ReportEventW(_eventSource.get(), EVENTLOG_WARNING_TYPE, 0, LAUNCHER_LOG_LINE, nullptr, 1, 0, strings, nullptr);
}

std::string Win32LauncherSystem::systemDirectory()
{
    wchar_t buffer[pathBufferSize];
    const UINT length = GetSystemDirectoryW(buffer, pathBufferSize);
    // On success the length excludes the terminator; when the buffer is too small it is the size
    // needed, hence the test for both ends.
    if (length == 0 || length >= pathBufferSize) {
        return {};
    }
    return toUtf8(std::wstring_view(buffer, length));
}

std::string Win32LauncherSystem::ownFolder()
{
    // Room for the longest extended path, 32767 characters, and its terminator. A path that is cut
    // short returns the full buffer size, which the test below treats as failure.
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    std::wstring path(buffer.data(), length);
    const auto slash = path.rfind(L'\\');
    // The separator is dropped too: C:\Apps\tool.exe gives C:\Apps.
    return toUtf8(slash == std::wstring::npos ? std::wstring{} : path.substr(0, slash));
}

RuntimeVersion Win32LauncherSystem::fileVersion(const std::string &path)
{
    // VerQueryValueW returns pointers into this buffer, so it must stay alive while info is in
    // use.
    const std::vector<unsigned char> data = versionResource(path);
    VS_FIXEDFILEINFO *info = nullptr;
    UINT infoSize = 0;
    if (data.empty() || !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&info), &infoSize) ||
        info == nullptr || infoSize < sizeof(VS_FIXEDFILEINFO)) {
        return RuntimeVersion::missing();
    }
    // Each 32-bit field packs two 16-bit parts. For 14.44.35211.0 the upper field is 0x000E002C,
    // giving 14 and 44, and the high word of the lower one gives 35211; the fourth part is
    // ignored.
    return RuntimeVersion::of(HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                              HIWORD(info->dwFileVersionLS));
}

std::string Win32LauncherSystem::fileProductName(const std::string &path)
{
    const std::vector<unsigned char> data = versionResource(path);
    VersionTranslation *translations = nullptr;
    UINT translationsSize = 0;
    // The string tables are keyed by language and code page, so the translation list is read
    // first. It may hold several entries; the first one is used.
    if (data.empty() ||
        !VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translations),
                        &translationsSize) ||
        translations == nullptr || translationsSize < sizeof(VersionTranslation)) {
        return {};
    }
    wchar_t key[64];
    // Language 0x0409 with code page 0x04b0 gives \StringFileInfo\040904b0\ProductName, 36
    // characters, well within the buffer.
    std::swprintf(key, std::size(key), L"\\StringFileInfo\\%04x%04x\\ProductName", translations->language,
                  translations->codePage);
    wchar_t *name = nullptr;
    UINT nameLength = 0;
    if (!VerQueryValueW(data.data(), key, reinterpret_cast<void **>(&name), &nameLength) || name == nullptr) {
        return {};
    }
    // The reported length can include the terminator, so the name ends at the first null character
    // within it.
    return toUtf8(std::wstring_view(name, wcsnlen(name, nameLength)));
}

bool Win32LauncherSystem::windowsInstallerBusy()
{
    UniqueKernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, windowsInstallerMutex));
    if (mutex) {
        return true;
    }
    // Being denied access proves that the mutex exists, so this counts as busy; other errors count
    // as free.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

InstallerFileOpening Win32LauncherSystem::openInstallerFile(const std::string &path)
{
    // Sharing for reading alone keeps others from writing, renaming or deleting the file while the
    // handle is open, yet it can still be read and run.
    UniqueFileHandle file(CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return {nullptr, GetLastError()};
    }
    return {std::make_unique<Win32InstallerFile>(std::move(file)), 0};
}

SignatureReading Win32LauncherSystem::readSignature(const std::string &path, InstallerFile &file)
{
    // The cast is unchecked: the file must be one that openInstallerFile of this class returned.
    return readFileSignature(toWide(path), static_cast<Win32InstallerFile &>(file).handle());
}

ProcessCreation Win32LauncherSystem::createInstallerProcess(const std::string &path, const std::string &commandLine)
{
    const std::wstring application = toWide(path);
    // CreateProcessW may modify its command line in place, so it needs a writable buffer of its
    // own.
    std::wstring writableLine = toWide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // The program is named separately, so Windows does not search the command line for it. The
    // line is passed on as given; the path is not added to it.
    if (!CreateProcessW(application.c_str(), writableLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return {nullptr, GetLastError()};
    }
    // Only the process handle is needed for waiting. Closing the thread handle does not end the
    // thread.
    CloseHandle(process.hThread);
    return {std::make_unique<Win32InstallerProcess>(UniqueKernelHandle(process.hProcess), _stopEvent), 0};
}

ServiceOpening Win32LauncherSystem::openService(const std::string &name)
{
    UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) {
        // The flag set to true tells the caller that the service manager failed, not the service
        // itself.
        return {nullptr, true, GetLastError()};
    }
    // Asks for no more than the rights start and queryStatus need.
    UniqueServiceHandle service(OpenServiceW(manager.get(), toWide(name).c_str(), SERVICE_START | SERVICE_QUERY_STATUS));
    if (!service) {
        return {nullptr, false, GetLastError()};
    }
    return {std::make_unique<Win32ControlledService>(std::move(manager), std::move(service)), false, 0};
}

std::uint32_t Win32LauncherSystem::consoleSessionId()
{
    // Windows returns 0xFFFFFFFF when no session is attached to the console.
    return WTSGetActiveConsoleSessionId();
}

MarkerResult Win32LauncherSystem::recordRebootProposal(const std::string &serviceName)
{
    const std::wstring path = L"SYSTEM\\CurrentControlSet\\Services\\" + toWide(serviceName) + L"\\RebootProposed";
    HKEY key = nullptr;
    DWORD disposition = 0;
    // A volatile key lives in memory and vanishes at shutdown, so finding it already there means
    // that a proposal was recorded since the last boot. The function returns its error directly
    // instead of through GetLastError.
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_READ,
                                           nullptr, &key, &disposition);
    if (status != ERROR_SUCCESS) {
        return {MarkerRecording::failed, static_cast<std::uint32_t>(status)};
    }
    UniqueRegistryKey closed(key);
    return {disposition == REG_OPENED_EXISTING_KEY ? MarkerRecording::alreadyExisted : MarkerRecording::created, 0};
}

MessageSending Win32LauncherSystem::sendConsoleMessage(std::uint32_t session, const std::string &title,
                                                       const std::string &text)
{
    std::wstring wideTitle = toWide(title);
    std::wstring wideText = toWide(text);
    DWORD response = 0;
    SetLastError(ERROR_SUCCESS); // a failure that sets no code must not report an older one
    // Lengths are in bytes, not characters: a four-letter title is 8. The final FALSE makes the
    // call return without waiting for the user, so response holds no answer.
    if (!WTSSendMessageW(WTS_CURRENT_SERVER_HANDLE, session, wideTitle.data(),
                         static_cast<DWORD>(wideTitle.size() * sizeof(wchar_t)), wideText.data(),
                         static_cast<DWORD>(wideText.size() * sizeof(wchar_t)), MB_OK | MB_ICONINFORMATION, 0,
                         &response, FALSE)) {
        return {false, GetLastError()};
    }
    return {true, 0};
}

} // namespace zp::launcher::win32
