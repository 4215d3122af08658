#pragma once

#include "services/desktop_host.h"
#include "services/desktop_open_url_service.h"
#include "services/platform/polled_location_service.h"
#include "services/windows/windows_platform_service.h"
#include "services/windows/windows_session_switch_channel.h"

#include "location_reports.h"

// Windows as the kiosk's window host: the signed-in user, balloon toasts of
// the notification area, the programs with taskbar windows, session-change
// notifications, the user's display language, the taskbar theme from the
// user's registry and the computer's position from the Windows Location API.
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
    PolledLocationService m_location{[] { return std::make_unique<LocationReports>(); }};
    WindowsPlatformService m_platform;
    DesktopOpenUrlService m_urlOpener;
    WindowsSessionSwitchChannel m_sessionSwitch;
};
