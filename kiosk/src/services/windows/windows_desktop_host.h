#pragma once

#include "services/desktop_host.h"
#include "services/desktop_open_url_service.h"
#include "services/windows/no_position_source_location_service.h"
#include "services/windows/windows_platform_service.h"
#include "services/windows/windows_session_switch_channel.h"

// Windows as the kiosk's window host: the signed-in user, balloon toasts of
// the notification area, the programs with taskbar windows, session-change
// notifications, the user's display language and the taskbar theme from the
// user's registry.
class WindowsDesktopHost : public DesktopHost {
public:
    LocationService &location() override { return m_location; }
    KioskPlatformService &platform() override { return m_platform; }
    OpenUrlService &urlOpener() override { return m_urlOpener; }
    FastUserSwitchChannel &fastUserSwitch() override { return m_sessionSwitch; }
    std::unique_ptr<LocalNotificationsService> createLocalNotifications(NativeChannel &channel) override;
    std::unique_ptr<RunningApplicationsChannel> createRunningApplications() override;
    std::optional<QString> displayLanguage() override;
    TrayTheme trayTheme() override;
    std::unique_ptr<SystemColourScheme> createColourScheme() override;
    std::optional<QString> registerLinkHandler(const QString &programPath) override;

private:
    NoPositionSourceLocationService m_location;
    WindowsPlatformService m_platform;
    DesktopOpenUrlService m_urlOpener;
    WindowsSessionSwitchChannel m_sessionSwitch;
};
