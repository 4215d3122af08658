/*
 * Holds the UI settings that QML binds to and passes their primary colour on to the theme. The
 * logo properties are worked out from the current settings at each read, so one uiSettingsChanged
 * refreshes them all.
 */
#include "themes/kiosk_app_state.h"

#include "navigation/navigation.h"
#include "themes/desktop_system_tray.h"
#include "themes/desktop_window_manager.h"
#include "translate.h"
#include "widgets/logo_source.h"

KioskAppState::KioskAppState(Navigator &navigator, DesktopWindowManager &windowManager, DesktopSystemTray &tray,
                             std::shared_ptr<const Translate> translate, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_windowManager(windowManager)
    , m_tray(tray)
    , m_translate(std::move(translate))
{
    // Default settings count as current until the first report, so the theme takes their colour
    // now instead of keeping its own default.
    m_theme.setPrimary(QColor::fromRgba(m_uiSettings.primaryColor));
}

KioskAppState::~KioskAppState() = default;

void KioskAppState::setUiSettings(const UiSettingsModel &settings)
{
    if (settings == m_uiSettings) {
        return;
    }
    m_uiSettings = settings;
    // Rises with every accepted change, not just a new logo, and before the signal, so bindings
    // read the new number.
    ++m_logoGeneration;
    m_theme.setPrimary(QColor::fromRgba(settings.primaryColor));
    emit uiSettingsChanged();
}

bool KioskAppState::logoPlaceholder() const
{
    return chooseLogoSource(m_uiSettings, {}).kind == LogoSource::Kind::placeholder;
}

bool KioskAppState::logoBuiltIn() const
{
    return chooseLogoSource(m_uiSettings, {}).kind == LogoSource::Kind::builtIn;
}

QString KioskAppState::localeName() const
{
    return m_translate->localeName();
}
