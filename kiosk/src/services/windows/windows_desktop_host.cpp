/*
 * Builds the Windows versions of the services that the kiosk takes from its desktop host.
 * Notifications, running programs and the colour scheme are made anew for each call and belong to
 * the caller. The tray theme is handed over as two functions, one that reads the taskbar's state
 * and one that starts the registry watches.
 */
#include "services/windows/windows_desktop_host.h"

#include "services/windows/registry_colour_scheme.h"
#include "services/windows/tray_theme_registry_watch.h"
#include "services/windows/windows_local_notifications_service.h"
#include "services/windows/windows_running_applications_channel.h"

#include "diagnostics/logging/logging.h"
#include "link_handler.h"
#include "system_error_text.h"
#include "tray_theme_probe.h"
#include "ui_language.h"

#include <QDir>

std::unique_ptr<DesktopHost> createDesktopHost()
{
    return std::make_unique<WindowsDesktopHost>();
}

std::unique_ptr<LocalNotificationsService> WindowsDesktopHost::createLocalNotifications(NativeChannel &channel)
{
    return std::make_unique<WindowsLocalNotificationsService>(channel, QStringLiteral("Zephrin Kiosk"));
}

std::unique_ptr<RunningApplicationsChannel> WindowsDesktopHost::createRunningApplications()
{
    return std::make_unique<WindowsRunningApplicationsChannel>();
}

std::optional<QString> WindowsDesktopHost::displayLanguage()
{
    std::wstring name;
    // A code other than zero is the failure; the caller then gets no name rather than an empty
    // one.
    if (const unsigned long error = readUiLanguage(name)) {
        logger().w(QStringLiteral("Cannot read the display language, using the system locale: ") +
                   QString::fromStdWString(systemErrorText(error)));
        return std::nullopt;
    }
    return QString::fromStdWString(name);
}

std::unique_ptr<SystemColourScheme> WindowsDesktopHost::createColourScheme()
{
    return std::make_unique<RegistryColourScheme>();
}

TrayTheme WindowsDesktopHost::trayTheme()
{
    TrayTheme theme;
    theme.platform = TrayPlatform::windows;
    // The platform brightness is ignored because the taskbar has a setting of its own, which can
    // differ from that of the applications. A new probe is made for each question, so no answer is
    // kept from before a change.
    theme.taskbarDark = [](Brightness) {
        const TrayThemeProbe probe(HKEY_CURRENT_USER, std::wstring(),
                                   [](const std::wstring &message) { logger().e(QString::fromStdWString(message)); });
        return probe.isTaskbarDark();
    };
    theme.startWatches = [](std::function<void()> changed) {
        TrayTheme::Watches watches;
        // Both watches need the callback, so it is copied into each and not moved. The caller must
        // keep the returned list, since destroying a watch ends its reports.
        for (const wchar_t *key : {TrayThemeProbe::personalizeKey, TrayThemeProbe::highContrastKey}) {
            watches.push_back(std::make_unique<TrayThemeRegistryWatch>(QString::fromWCharArray(key), changed));
        }
        return watches;
    };
    return theme;
}

std::optional<QString> WindowsDesktopHost::registerLinkHandler(const QString &programPath)
{
    // The leading :: is needed: inside this method the plain name finds the method itself, which
    // takes a single argument.
    const LSTATUS status = ::registerLinkHandler(userClassesPath(), L"zephrin-kiosk", L"Zephrin Kiosk",
                                                 QDir::toNativeSeparators(programPath).toStdWString());
    // Here a text means failure and nullopt means success, the opposite of displayLanguage.
    if (status != ERROR_SUCCESS) {
        return QString::fromStdWString(systemErrorText(static_cast<unsigned long>(status)));
    }
    return std::nullopt;
}
