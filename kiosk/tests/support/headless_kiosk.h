#pragma once

#include "frame/fake_tray_icon_backend.h"
#include "kiosk_app.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "translate.h"
#include "zpcld/link/zpcld_server_api.h"

#include <QQuickWindow>
#include <QSize>

// The kiosk's real home screen (state object, models and QML window) over a
// given link, in English with the default branding and a fake tray: what
// the catalogue benchmark and the chaos tool measure. Offscreen under
// QT_QPA_PLATFORM=offscreen.
class HeadlessKiosk {
public:
    HeadlessKiosk()
        : m_kiosk(options(m_tray))
    {
    }

    // Starts the link and the home screen, then loads and shows the window.
    bool start(ZpcldServerApi &api, QSize windowSize = QSize(1400, 860))
    {
        DesktopHomeScreenState::Services services;
        services.serverApi = &api;
        services.navigator = &m_kiosk.navigator();
        api.init();
        home().start(services);
        WindowOptions window;
        window.size = windowSize;
        if (!m_kiosk.load(window)) {
            return false;
        }
        m_kiosk.window()->show();
        return true;
    }

    DesktopHomeScreenState &home() { return m_kiosk.homeState(); }
    QQuickWindow *window() const { return m_kiosk.window(); }

private:
    static KioskApp::Options options(FakeTrayIconBackend &tray)
    {
        KioskApp::Options options;
        options.uiSettings = UiSettingsModel::defaults();
        options.translate = lookupTranslate(QStringLiteral("en"));
        options.trayBackend = &tray;
        return options;
    }

    FakeTrayIconBackend m_tray; // before the kiosk, which uses it
    KioskApp m_kiosk;
};
