#pragma once

#include "screens/desktop_home/desktop_home_screen_state.h"
#include "services/config/app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"
#include "themes/kiosk_app_state.h"
#include "utils/snack_bar_queue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Navigator;
class OpenUrlService;
class PackageInfoService;
class ServerApi;
struct FilesetModelBase;

// What the pages above the home screen (details, information) are given:
// the daemon link, the navigator, the host services and the application's
// user-facing hooks. Filled by the application start and handed to QML as
// the context property "screenServices"; everything it points to outlives
// the pages.
class ScreenServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("filled by the application start")
    Q_PROPERTY(KioskAppState *appState READ appState CONSTANT)
    Q_PROPERTY(DesktopHomeScreenState *homeState MEMBER homeState CONSTANT)
    Q_PROPERTY(SnackBarQueue *snackBars MEMBER snackBars CONSTANT)
    Q_PROPERTY(bool showConnectionMessage READ showConnectionMessage NOTIFY connectionChanged)
    Q_PROPERTY(bool clientConnectionFailed READ clientConnectionFailed NOTIFY connectionChanged)

public:
    enum class SnackBarKind { success, error };

    ScreenServices(KioskAppState *appState, ServerApi *serverApi, QObject *parent = nullptr);

    ServerApi *const serverApi;
    Navigator *navigator = nullptr;
    OpenUrlService *urlOpener = nullptr;
    PackageInfoService *packageInfo = nullptr;
    // What "Collect logs" reads: the configuration source, the folder of
    // kiosk.log and the settings file (empty: the registry). Unset: left out.
    AppConfigurationService<ZpcldAppConfiguration> *configuration = nullptr;
    QString logFolder;
    QString settingsFile;
    // Where "Collect logs" writes its archive; empty: the Desktop, else Documents.
    QString archiveFolder;
    // The home screen below the pages: its action flows serve the details
    // page's action area. Null in tests of the pages alone.
    DesktopHomeScreenState *homeState = nullptr;
    // The transient messages the pages show; null: see showSnackBar.
    SnackBarQueue *snackBars = nullptr;
    // A text of the "Kiosk" catalogue in the current language; unset: English.
    std::function<QString(const char *english)> translate;
    // Where messages go without a queue (tests); unset: logged only.
    std::function<void(const QString &text, SnackBarKind kind)> showSnackBar;
    // Runs a user action only while connected; otherwise the connection
    // dialog opens. Answers whether the action may run. Unset: the plain
    // connection status check.
    std::function<bool()> checkConnection;
    // Reports a finished installation of a fetched fileset once; unset: nothing.
    std::function<void(const FilesetModelBase &fileset)> reportFilesetStatus;
    // The one-line text of a fileset's problem (status badge); unset: empty.
    std::function<QString(const FilesetModelBase &fileset)> problemText;

    KioskAppState *appState() const { return m_appState; }

    // The no-connection message: shown unless connected and enrolled (no
    // controller state counts as enrolled); a device reported as not
    // enrolled gets the server text, otherwise the text follows the status.
    bool showConnectionMessage() const;
    bool clientConnectionFailed() const;

    QString text(const char *english) const;
    void snackBar(const QString &text, SnackBarKind kind) const;
    bool connectedForAction() const;
    // Opens a URL through the host; a failure shows "Could not launch " + the URL.
    void openUrl(const QString &url);

signals:
    void connectionChanged();

private:
    QPointer<KioskAppState> m_appState;
};
