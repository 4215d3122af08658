/*
 * Reads the name of the account the process runs under; a Windows error becomes a
 * PlatformException that the caller meets when it awaits the task.
 */
#include "services/windows/windows_platform_service.h"

#include "system_error_text.h"
#include "user_name.h"

QCoro::Task<QString> WindowsPlatformService::getLoggedInUserName()
{
    std::wstring name;
    if (const unsigned long error = readUserName(name)) {
        throw PlatformException(QStringLiteral("Cannot read the user name: ") +
                                QString::fromStdWString(systemErrorText(error)));
    }
    co_return QString::fromStdWString(name);
}
