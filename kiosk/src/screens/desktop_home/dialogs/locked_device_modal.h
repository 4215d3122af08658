#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class Navigator;
class ServerApi;

// Shows and hides the locked/missing-device modal above the home screen.
// Without a daemon link or a navigator it shows nothing.
class LockedDeviceModal {
public:
    using OpenUrl = std::function<void(const QString &url)>;

    void setUp(ServerApi *api, Navigator *navigator, OpenUrl openUrl);

    // Returns to the home screen and opens the modal there, unless the
    // locked-device modal is already on top.
    void show();
    // Closes the modals of this kind that are on top.
    void hide();

private:
    ServerApi *m_api = nullptr;
    QPointer<Navigator> m_navigator;
    OpenUrl m_openUrl;
};
