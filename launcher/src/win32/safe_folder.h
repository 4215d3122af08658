#pragma once

#include <string>

namespace zp::launcher::win32 {

// Creates the folder with an access list for the local system, the
// administrators (full) and the users (read), and tells whether it is safe:
// a real folder, no reparse point, owned by the local system or the
// administrators, and an access list that gives the users' groups nothing
// beyond reading. An existing folder keeps its own access list.
bool ensureSafeFolder(const std::wstring &path);

// "%ProgramData%\Zephrin\<folderName>" when both folders are safe, else empty.
std::wstring safeLogFolder(const std::wstring &folderName);

// Wine runs the tests; Windows itself never exports wine_get_version.
bool runningUnderWine();

} // namespace zp::launcher::win32
