// Stands in for the VC++ redistributable: appends its command line to
// "runs.txt" beside itself and exits with the number in "exit_code.txt"
// beside itself (0 when absent).
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring ownFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.rfind(L'\\'));
}

} // namespace

int wmain()
{
    const std::wstring folder = ownFolder();
    if (FILE *runs = _wfopen((folder + L"\\runs.txt").c_str(), L"a")) {
        std::fwprintf(runs, L"%ls\n", GetCommandLineW());
        std::fclose(runs);
    }
    unsigned long code = 0;
    if (FILE *codeFile = _wfopen((folder + L"\\exit_code.txt").c_str(), L"r")) {
        if (std::fscanf(codeFile, "%lu", &code) != 1) {
            code = 0;
        }
        std::fclose(codeFile);
    }
    return static_cast<int>(code);
}
