#pragma once

#include "services/tray_theme.h"

#include <QString>

#include <memory>
#include <optional>

class FastUserSwitchChannel;
class KioskPlatformService;
class LocalNotificationsService;
class LocationService;
class NativeChannel;
class OpenUrlService;
class RunningApplicationsChannel;
class SystemColourScheme;

// The window host of this platform: what start-up creates once and keeps for
// the whole run, and the host services the user-interface start creates.
// Each platform has one implementation, chosen by the build.
class DesktopHost {
public:
    virtual ~DesktopHost() = default;

    virtual LocationService &location() = 0;
    virtual KioskPlatformService &platform() = 0;
    virtual OpenUrlService &urlOpener() = 0;

    // "kiosk2/fastUserSwitch"; started before the daemon link registers on it.
    virtual FastUserSwitchChannel &fastUserSwitch() = 0;

    // Toasts; a click calls "emitNotificationOpened" on the channel.
    virtual std::unique_ptr<LocalNotificationsService> createLocalNotifications(NativeChannel &channel) = 0;
    virtual std::unique_ptr<RunningApplicationsChannel> createRunningApplications() = 0;

    // The user's display language as a locale name ("de_DE", "fr-CA"); none
    // when the platform does not tell.
    virtual std::optional<QString> displayLanguage() = 0;

    virtual TrayTheme trayTheme() = 0;

    // The user's light or dark choice for applications, followed while running.
    virtual std::unique_ptr<SystemColourScheme> createColourScheme() = 0;

    // Makes this program the user's handler of "zephrin-kiosk:" links;
    // returns an error text, or none.
    virtual std::optional<QString> registerLinkHandler(const QString &programPath) = 0;
};

std::unique_ptr<DesktopHost> createDesktopHost();
