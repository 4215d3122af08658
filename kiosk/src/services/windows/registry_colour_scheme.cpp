/*
 * Answers the dark preference from the registry, with a new probe for each call, while a watch of
 * the Personalize key reports changes. The signal carries no value, so a listener calls
 * prefersDark again after changed().
 */
#include "services/windows/registry_colour_scheme.h"

#include "diagnostics/logging/logging.h"
#include "services/windows/tray_theme_registry_watch.h"
#include "tray_theme_probe.h"

// A change of another value in the key emits changed() too, so the preference may be the same as
// before.
RegistryColourScheme::RegistryColourScheme(QObject *parent)
    : SystemColourScheme(parent)
    , m_watch(std::make_unique<TrayThemeRegistryWatch>(QString::fromWCharArray(TrayThemeProbe::personalizeKey),
                                                        [this] { emit changed(); }))
{
}

RegistryColourScheme::~RegistryColourScheme() = default;

std::optional<bool> RegistryColourScheme::prefersDark() const
{
    const TrayThemeProbe probe(HKEY_CURRENT_USER, std::wstring(),
                               [](const std::wstring &message) { logger().e(QString::fromStdWString(message)); });
    return probe.areAppsDark();
}
