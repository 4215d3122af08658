/*
 * Chooses the Linux implementation behind each host service and supplies what it needs: a bus
 * connection, the application's name or the user's folders. Session switches are watched on the
 * system bus, while notifications and the colour scheme use the session bus. The watch starts with
 * the host itself; the other objects built here are made on request.
 */
#include "services/linux/linux_desktop_host.h"

#include "services/linux/portal_colour_scheme.h"
#include "services/linux/freedesktop_notifications_service.h"
#include "services/linux/linux_link_handler.h"
#include "services/linux/x11_running_applications_channel.h"

#include <QDBusConnection>
#include <QStandardPaths>

std::unique_ptr<DesktopHost> createDesktopHost()
{
    return std::make_unique<LinuxDesktopHost>();
}

// logind is a system service, hence the system bus here.
LinuxDesktopHost::LinuxDesktopHost()
    : m_sessionWatch(QDBusConnection::systemBus())
{
    m_sessionWatch.start(); // answers later; the switches need no wait
}

std::unique_ptr<LocalNotificationsService> LinuxDesktopHost::createLocalNotifications(NativeChannel &channel)
{
    return std::make_unique<FreedesktopNotificationsService>(QDBusConnection::sessionBus(), channel,
                                                             QStringLiteral("Zephrin Kiosk"));
}

std::unique_ptr<RunningApplicationsChannel> LinuxDesktopHost::createRunningApplications()
{
    return std::make_unique<X11RunningApplicationsChannel>();
}

std::optional<QString> LinuxDesktopHost::displayLanguage()
{
    return std::nullopt; // the system locale (LANG, LC_MESSAGES) is the display language
}

std::unique_ptr<SystemColourScheme> LinuxDesktopHost::createColourScheme()
{
    return std::make_unique<PortalColourScheme>(QDBusConnection::sessionBus());
}

TrayTheme LinuxDesktopHost::trayTheme()
{
    // Only the platform is set; the other two fields keep their empty values.
    return TrayTheme{TrayPlatform::linux, {}, {}};
}

std::optional<QString> LinuxDesktopHost::registerLinkHandler(const QString &programPath)
{
    return LinuxLinkHandler::install(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                     programPath);
}
