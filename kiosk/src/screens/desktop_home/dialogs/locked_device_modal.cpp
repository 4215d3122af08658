/*
 * Opens a modal over the home screen and closes it again through the navigator. The controller's
 * tracking state decides between two route names, while both load the same QML content, which
 * tells the cases apart by its state object. setUp() has to come first: until then show() and
 * hide() do nothing.
 */
#include "screens/desktop_home/dialogs/locked_device_modal.h"

#include "navigation/dialog_handle.h"
#include "navigation/navigation.h"
#include "screens/desktop_home/dialogs/locked_device_modal_state.h"

#include <QUrl>

void LockedDeviceModal::setUp(ServerApi *api, Navigator *navigator, OpenUrl openUrl)
{
    m_api = api;
    m_navigator = navigator;
    m_openUrl = std::move(openUrl);
}

void LockedDeviceModal::show()
{
    if (!m_navigator || !m_api) {
        return;
    }
    redirectToHomeScreen(m_navigator);
    const std::optional<ControllerState> &state = m_api->controllerState();
    // Without a controller state the device counts as locked, not missing.
    const bool missing = state && state->trackingState == TrackingState::missing;
    if (getCurrentRoute(m_navigator) == lockedDeviceModalRoute) {
        return;
    }
    auto *content = new LockedDeviceModalState(*m_api, missing);
    content->setPhoneOpener(m_openUrl);
    DialogOptions options;
    options.routeName = missing ? missingDeviceModalRoute : lockedDeviceModalRoute;
    options.component = QUrl(QStringLiteral("qrc:/Kiosk/DesktopLockedDeviceModalContent.qml"));
    options.properties = {{QStringLiteral("modalState"), QVariant::fromValue(content)}};
    options.barrierDismissible = false;
    // The content was created without a parent; the opened dialog now owns it and deletes it with
    // itself.
    content->setParent(openDialog(*m_navigator, options));
}

void LockedDeviceModal::hide()
{
    while (m_navigator) {
        // With no current route the optional is empty and differs from both names, so the loop
        // ends.
        const std::optional<QString> top = getCurrentRoute(m_navigator);
        if (top != lockedDeviceModalRoute && top != missingDeviceModalRoute) {
            break;
        }
        m_navigator->pop();
    }
}
