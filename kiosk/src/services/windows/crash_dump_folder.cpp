/*
 * Makes sure the user's log folder exists, then installs the crash dump writer on it; if the
 * folder cannot be created, the program goes on without a writer.
 */
#include "services/windows/crash_dump_folder.h"

#include "crash_dump_writer.h"
#include "services/platform/user_folders.h"

#include <QDir>
#include <QString>

#include <filesystem>
#include <system_error>

void writeCrashDumpsToLogFolder()
{
    const QString folder = QDir::toNativeSeparators(userLogFolder());
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
    if (!error) {
        zp::crash::win32::CrashDumpWriter::install(folder.toStdWString(), L"kiosk");
    }
}
