#pragma once

#include "zpcld/link/server_api.h"
#include "screens/desktop_home/catalogue/catalogue_state.h"
#include "screens/desktop_home/catalogue/fileset_actions.h"
#include "screens/desktop_home/dialogs/locked_device_modal.h"
#include "screens/desktop_home/home_session_hooks.h"
#include "screens/desktop_home/invitations/invitation_check.h"
#include "screens/desktop_home/invitations/vpp_invites.h"
#include "screens/desktop_home/restart/restart_reminder.h"
#include "themes/desktop_window_manager.h"
#include "navigation/deep_link.h"
#include "screens/desktop_home/catalogue/fileset_status_reporter.h"
#include "utils/snack_bar_queue.h"
#include "diagnostics/logging/prefix_logger.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Navigator;

// The home screen's state: fetches the catalogue, keeps it sorted and
// trimmed, filters it into the grid's model, runs the fileset actions,
// reports finished installations, shows and hides the locked/missing-device
// modal and decides the tray icon's visibility. QML only binds to it.
class DesktopHomeScreenState : public QObject, public WindowListener {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application start")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool failedToLoad READ failedToLoad NOTIFY loadingChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemCountChanged)
    Q_PROPERTY(FilesetListModel *filesets READ filesetModel CONSTANT)
    Q_PROPERTY(CategoryListModel *categories READ categoryModel CONSTANT)
    Q_PROPERTY(SnackBarQueue *snackBars READ snackBars CONSTANT)
    Q_PROPERTY(QVariantList typeOptions READ typeOptions NOTIFY filtersChanged)
    Q_PROPERTY(int typeIndex READ typeIndex NOTIFY filtersChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY filtersChanged)
    Q_PROPERTY(bool searchNotEmpty READ searchNotEmpty NOTIFY filtersChanged)
    Q_PROPERTY(bool showConnectionBanner READ showConnectionBanner NOTIFY connectionChanged)
    Q_PROPERTY(bool clientConnectionFailed READ clientConnectionFailed NOTIFY connectionChanged)
    Q_PROPERTY(bool serverConnectionMessage READ serverConnectionMessage NOTIFY connectionChanged)
    // While the daemon is away and the catalogue on show is the last one
    // received: the banner's text saying so; else empty.
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY connectionChanged)
    // Then every action is unavailable.
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY connectionChanged)
    Q_PROPERTY(bool restartRequired READ restartRequired NOTIFY rebootStatusChanged)
    // The invitations store while the top bar shows its button, else null.
    Q_PROPERTY(VppInvites *vppInvites READ vppInvites NOTIFY sessionChanged)

public:
    enum class Connection { connected, notConnected, notConnectedToZpcld };

    struct Timing {
        std::chrono::milliseconds searchDebounce = Debounce::defaultDelay;
        SnackBarQueue::Durations snackBars;
        std::chrono::milliseconds restartCheck{std::chrono::seconds(1)};
        // The clock of the restart deadline check; default: the system's.
        std::function<qint64()> nowMs;
        std::chrono::milliseconds invitationCheck{std::chrono::seconds(30)};
    };

    // Everything the screen needs; all of it outlives the state.
    struct Services {
        ServerApi *serverApi = nullptr;
        Navigator *navigator = nullptr;
        // Texts of the "Kiosk" catalogue in the current language; none: English.
        std::function<QString(const char *)> translate;
        std::function<void(bool visible)> setTrayVisible;
        // Gives the UI settings to the application, the tray and the title.
        std::function<void(const UiSettingsModel &settings)> applyUiSettings;
        std::function<void(const QString &url)> openUrl;
        HomeSessionHooks *sessionHooks = nullptr;
        // Null: no window (close requests are then not intercepted).
        DesktopWindowManager *windowManager = nullptr;
        // The pages the screen pushes (they receive "filesetRevisionId" / nothing).
        QUrl detailsPage;
        QUrl informationPage;
        Timing timing;
    };

    explicit DesktopHomeScreenState(QObject *parent = nullptr);
    ~DesktopHomeScreenState() override;

    // Set-up: subscriptions, the asynchronous set-up and the timers. Without
    // a daemon link the screen stays empty and not connected.
    void start(Services services);

    // A close request shows the window, then hides it: the kiosk goes on
    // in the tray.
    void onWindowClose() override;

    // After the first frame: the first fetch and invitation check, and the
    // 30-second invitation timer. Only the first call counts.
    Q_INVOKABLE void firstFrameDrawn();
    // getFilesets: fetch, then the tray icon's visibility.
    QCoro::Task<> getFilesets();
    Q_INVOKABLE void refresh();

    Q_INVOKABLE void install(qint64 revisionId) { m_actions.install(revisionId); }
    Q_INVOKABLE void reinstall(qint64 revisionId) { m_actions.reinstall(revisionId); }
    Q_INVOKABLE void uninstall(qint64 revisionId) { m_actions.uninstall(revisionId); }
    Q_INVOKABLE void splitAction(qint64 revisionId, const QString &kind) { m_actions.splitAction(revisionId, kind); }
    Q_INVOKABLE void openDetails(qint64 revisionId);
    Q_INVOKABLE void openDeviceInfo();
    // Opens a "zephrin-kiosk:" link's page above the home screen, once the
    // catalogue it names has been read. Pages above are closed; an open
    // dialog keeps its place and the link is dropped. An unreadable link or
    // one to something the catalogue does not hold shows the home screen.
    void openLink(const QString &text);
    // The translator speaks another language: the texts computed here follow.
    void retranslate();
    Q_INVOKABLE void openRestartModal() { m_restartReminder.openModal(); }
    Q_INVOKABLE void openVppUserDialog();
    Q_INVOKABLE void openUrl(const QString &url);
    // checkConnection for a view's own action: true when connected, else
    // the connection dialog opens.
    Q_INVOKABLE bool ensureConnected();

    Q_INVOKABLE void setTypeFilter(int index) { m_catalogue.setTypeFilter(index); }
    Q_INVOKABLE void setStatusFilter(int index) { m_catalogue.setStatusFilter(index); }
    Q_INVOKABLE void searchTextEdited(const QString &text) { m_catalogue.searchTextEdited(text); }
    Q_INVOKABLE void clearSearch() { m_catalogue.clearSearch(); }
    // The card grid's column table.
    Q_INVOKABLE int gridColumns(qreal availableWidth) const { return CatalogueState::gridColumns(availableWidth); }
    Q_INVOKABLE qreal gridMaxWidth(qreal availableWidth) const { return CatalogueState::gridMaxWidth(availableWidth); }

    bool loading() const { return m_catalogue.loading(); }
    bool failedToLoad() const { return m_catalogue.failedToLoad(); }
    int itemCount() const { return m_catalogue.itemCount(); }
    FilesetListModel *filesetModel() { return m_catalogue.filesetModel(); }
    CategoryListModel *categoryModel() { return m_catalogue.categoryModel(); }
    SnackBarQueue *snackBars() { return &m_snackBars; }
    QVariantList typeOptions() const { return m_catalogue.typeOptions(); }
    int typeIndex() const { return m_catalogue.typeIndex(); }
    QString searchText() const { return m_catalogue.searchText(); }
    bool searchNotEmpty() const { return m_catalogue.searchNotEmpty(); }
    SearchAndFilter &filters() { return m_catalogue.filters(); }
    const QList<FilesetModel> &allFilesets() const { return m_catalogue.allFilesets(); }
    const std::optional<FilesetCategories> &categoriesTree() const { return m_catalogue.categoriesTree(); }
    FilesetStatusReporter *reporter() const { return m_actions.reporter(); }

    Connection connection() const { return m_connection; }
    bool showConnectionBanner() const { return m_showBanner; }
    bool clientConnectionFailed() const { return m_connection == Connection::notConnectedToZpcld; }
    bool serverConnectionMessage() const { return !clientConnectionFailed(); }
    const QString &offlineText() const { return m_offlineText; }
    bool readOnly() const { return !m_offlineText.isEmpty(); }
    const RebootStatus &lastRebootStatus() const { return m_restartReminder.status(); }
    bool restartRequired() const { return m_restartReminder.restartRequired(); }
    VppInvites *vppInvites() const;

signals:
    void loadingChanged();
    void itemCountChanged();
    void filtersChanged();
    void connectionChanged();
    void rebootStatusChanged();
    void sessionChanged();
    // A fetch ended (successfully or not) and the screen shows its result.
    void fetchFinished();

private:
    QCoro::Task<> setUpAsync();
    void reportAndUnlock();
    void updateConnection();
    QString currentOfflineText() const;
    void updateTrayVisibility();
    void onRoutesChanged();
    QString text(const char *english) const;
    bool isConnected() const;
    void openPendingLink();
    bool closePagesAboveHome();

    Services m_services;
    ServerApi *m_api = nullptr;
    QPointer<Navigator> m_navigator;
    QPointer<DesktopWindowManager> m_windowManager;
    PrefixLogger m_log;
    CatalogueState m_catalogue;
    SnackBarQueue m_snackBars;
    FilesetActions m_actions;

    std::optional<DeepLink> m_pendingLink;
    Connection m_connection = Connection::notConnectedToZpcld;
    bool m_showBanner = true;
    QString m_offlineText;
    RestartReminder m_restartReminder;
    InvitationCheck m_invitationCheck;
    LockedDeviceModal m_lockedModal;
    bool m_firstFrameSeen = false;
    bool m_topWasPage = false;
};
