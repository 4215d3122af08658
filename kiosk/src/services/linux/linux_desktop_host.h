/*
 * Binds the host interface to Linux services in two ways. Location, platform, address opening and
 * session watch are members that live as long as the host; the remaining services are created per
 * call and handed over to the caller.
 */
#pragma once

#include "services/desktop_host.h"
#include "services/desktop_open_url_service.h"
#include "services/linux/linux_platform_service.h"
#include "services/linux/logind_session_watch.h"
#include "services/linux/qt_location_service.h"

// The Linux desktop as the kiosk's window host: freedesktop notifications
// and logind on D-Bus, X11 windows, Qt Positioning.
class LinuxDesktopHost : public DesktopHost {
public:
    LinuxDesktopHost();

    // The references returned here point into this object, so they must not be used after the host
    // is destroyed.
    LocationService &location() override { return m_location; }
    KioskPlatformService &platform() override { return m_platform; }
    OpenUrlService &urlOpener() override { return m_urlOpener; }
    // The session watch is itself the switch channel; the constructor has already started it.
    FastUserSwitchChannel &fastUserSwitch() override { return m_sessionWatch; }
    std::unique_ptr<LocalNotificationsService> createLocalNotifications(NativeChannel &channel) override;
    std::unique_ptr<RunningApplicationsChannel> createRunningApplications() override;
    std::optional<QString> displayLanguage() override;
    TrayTheme trayTheme() override;
    std::unique_ptr<SystemColourScheme> createColourScheme() override;
    std::optional<QString> registerLinkHandler(const QString &programPath) override;

private:
    QtLocationService m_location;
    LinuxPlatformService m_platform;
    DesktopOpenUrlService m_urlOpener;
    LogindSessionWatch m_sessionWatch;
};
