/*
 * Reports the version set on the running application, or the compiled-in KIOSK_VERSION when that
 * is empty, with a constant build number.
 */
#include "services/application_package_info_service.h"

#include <QCoreApplication>

#ifndef KIOSK_VERSION
#define KIOSK_VERSION "0.0.0"
#endif

VersionInfo ApplicationPackageInfoService::getVersionInfo() const
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) {
        version = QStringLiteral(KIOSK_VERSION);
    }
    return {version, QStringLiteral("85155ef3")};
}
