/*
 * Takes the user's name from the account entry of the process's user id, and from USER when that
 * gives none.
 */
#include "services/linux/linux_platform_service.h"

#include <pwd.h>
#include <unistd.h>

QCoro::Task<QString> LinuxPlatformService::getLoggedInUserName()
{
    const passwd *account = getpwuid(getuid());
    if (account && account->pw_name && *account->pw_name) {
        co_return QString::fromLocal8Bit(account->pw_name);
    }
    const QString fromEnvironment = qEnvironmentVariable("USER");
    if (!fromEnvironment.isEmpty()) {
        co_return fromEnvironment;
    }
    // Callers get an exception rather than an empty name.
    throw PlatformException(QStringLiteral("The user of this session is unknown"));
}
