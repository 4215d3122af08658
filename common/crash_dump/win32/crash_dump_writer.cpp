#include "crash_dump_writer.h"

#include "dump_file_name.h"
#include "dump_retention.h"

#include <windows.h>

#include <dbghelp.h>

#include <csignal>
#include <cwchar>
#include <exception>

namespace zp::crash::win32 {

namespace {

using WriteDumpFunction = BOOL(WINAPI *)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                         PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

constexpr std::size_t pathCapacity = 32768;
constexpr std::size_t programCapacity = 64;

// Everything the filter needs is prepared at installation: while the process
// is failing its heap may be broken, so the dump is written without
// allocating.
struct PreparedDump {
    WriteDumpFunction writeDump = nullptr;
    wchar_t path[pathCapacity] = {}; // the folder and a separator, then the name
    std::size_t folderLength = 0;
    wchar_t program[programCapacity] = {};
};

PreparedDump prepared;
volatile LONG failingThread = 0;

DumpTime localTime()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void writeDump(EXCEPTION_POINTERS *exception)
{
    wchar_t *name = prepared.path + prepared.folderLength;
    if (!formatDumpFileName(name, pathCapacity - prepared.folderLength, prepared.program, localTime(),
                            GetCurrentProcessId())) {
        return;
    }
    // A new file only: nothing that already has the name is followed or replaced.
    const HANDLE file = CreateFileW(prepared.path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    MINIDUMP_EXCEPTION_INFORMATION information{};
    information.ThreadId = GetCurrentThreadId();
    information.ExceptionPointers = exception;
    information.ClientPointers = FALSE;
    const BOOL written = prepared.writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                                            &information, nullptr, nullptr);
    CloseHandle(file);
    if (!written) {
        DeleteFileW(prepared.path);
    }
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS *exception)
{
    const LONG thread = static_cast<LONG>(GetCurrentThreadId());
    const LONG first = InterlockedCompareExchange(&failingThread, thread, 0);
    if (first == thread) {
        // The filter itself failed: end the process.
        return EXCEPTION_EXECUTE_HANDLER;
    }
    if (first != 0) {
        // Another thread is writing its dump and will end the process.
        Sleep(INFINITE);
    }
    writeDump(exception);
    prepared.path[prepared.folderLength] = L'\0';
    CrashDumpWriter::removeOldDumps(prepared.path, prepared.program);
    return EXCEPTION_EXECUTE_HANDLER;
}

// abort() (a failed assertion, qFatal) and an uncaught C++ exception end the
// process without a system exception: they raise one, so that the filter
// writes their dump. The exception comes before the C runtime's abort
// message, which a windowed program shows in a message box.
[[noreturn]] void raiseAbortException()
{
    RaiseException(abortExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ExitProcess(abortExceptionCode);
}

void raiseAbortAsException(int)
{
    raiseAbortException();
}

WriteDumpFunction loadWriteDump()
{
    const HMODULE dbghelp = LoadLibraryExW(L"dbghelp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dbghelp == nullptr) {
        return nullptr;
    }
    const FARPROC address = GetProcAddress(dbghelp, "MiniDumpWriteDump");
    return reinterpret_cast<WriteDumpFunction>(reinterpret_cast<void (*)()>(address));
}

std::uint64_t fileTimeValue(const FILETIME &time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

bool CrashDumpWriter::install(const std::wstring &folder, const std::wstring &program)
{
    // Room for the separator and a name of the program, a time and a process id.
    constexpr std::size_t nameRoom = 64;
    if (folder.empty() || program.empty() || program.size() >= programCapacity ||
        folder.size() + 1 + program.size() + nameRoom >= pathCapacity) {
        return false;
    }
    const WriteDumpFunction writeDumpFunction = loadWriteDump();
    if (writeDumpFunction == nullptr) {
        return false;
    }
    prepared.writeDump = writeDumpFunction;
    std::wmemcpy(prepared.path, folder.c_str(), folder.size());
    prepared.folderLength = folder.size();
    if (folder.back() != L'\\' && folder.back() != L'/') {
        prepared.path[prepared.folderLength++] = L'\\';
    }
    prepared.path[prepared.folderLength] = L'\0';
    std::wmemcpy(prepared.program, program.c_str(), program.size() + 1);
    SetUnhandledExceptionFilter(&onUnhandledException);
    std::signal(SIGABRT, &raiseAbortAsException);
    std::set_terminate(&raiseAbortException);
    return true;
}

void CrashDumpWriter::removeOldDumps(const std::wstring &folder, const std::wstring &program)
{
    std::wstring prefix = folder;
    if (!prefix.empty() && prefix.back() != L'\\' && prefix.back() != L'/') {
        prefix += L'\\';
    }
    std::vector<DumpFile> dumps;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((prefix + L"*.dmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const bool plainFile = (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        if (plainFile && isDumpOf(found.cFileName, program)) {
            dumps.push_back({found.cFileName, fileTimeValue(found.ftLastWriteTime)});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring &name : dumpsToRemove(std::move(dumps))) {
        DeleteFileW((prefix + name).c_str());
    }
}

} // namespace zp::crash::win32
