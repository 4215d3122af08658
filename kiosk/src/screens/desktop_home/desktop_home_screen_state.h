#pragma once

#include "navigation/deep_link.h"
#include "screens/desktop_home/catalogue/catalogue_state.h"
#include "screens/desktop_home/catalogue/fileset_actions.h"
#include "screens/desktop_home/desktop_home_services.h"
#include "screens/desktop_home/dialogs/locked_device_modal.h"
#include "screens/desktop_home/home_session_hooks.h"
#include "screens/desktop_home/invitations/invitation_check.h"
#include "screens/desktop_home/invitations/vpp_invites.h"
#include "screens/desktop_home/restart/restart_reminder.h"
#include "themes/desktop_window_manager.h"
#include "zpcld/link/server_api.h"

#include <QtQml/qqmlregistration.h>

// The home screen's state: composes its features' states and keeps the
// connection banner, links to its pages and the tray icon's visibility.
// QML only binds to it.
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
    // Offline with the last catalogue received on show: the banner's text
    // saying so (and every action is unavailable); else empty.
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY connectionChanged)
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY connectionChanged)
    Q_PROPERTY(bool restartRequired READ restartRequired NOTIFY rebootStatusChanged)
    // The invitations store while the top bar shows its button, else null.
    Q_PROPERTY(VppInvites *vppInvites READ vppInvites NOTIFY sessionChanged)

public:
    enum class Connection { connected, notConnected, notConnectedToZpcld };
    using Services = DesktopHomeServices;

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
    Q_INVOKABLE void refresh();
    // Opens a "zephrin-kiosk:" link's page above the home screen once the
    // catalogue has been read, closing the pages above (an open dialog stays
    // and drops the link). A link to nothing held shows the home screen.
    void openLink(const QString &text);
    // The translator speaks another language: the texts computed here follow.
    void retranslate();
    Q_INVOKABLE void openDetails(qint64 revisionId);
    Q_INVOKABLE void openDeviceInfo();
    Q_INVOKABLE void openVppUserDialog();
    Q_INVOKABLE void openUrl(const QString &url);
    // checkConnection for a view's own action: true when connected, else
    // the connection dialog opens.
    Q_INVOKABLE bool ensureConnected();

    Q_INVOKABLE void install(qint64 revisionId) { m_actions.install(revisionId); }
    Q_INVOKABLE void reinstall(qint64 revisionId) { m_actions.reinstall(revisionId); }
    Q_INVOKABLE void uninstall(qint64 revisionId) { m_actions.uninstall(revisionId); }
    Q_INVOKABLE void splitAction(qint64 revisionId, const QString &kind) { m_actions.splitAction(revisionId, kind); }
    Q_INVOKABLE void openRestartModal() { m_restartReminder.openModal(); }
    Q_INVOKABLE void setTypeFilter(int index) { m_catalogue.setTypeFilter(index); }
    Q_INVOKABLE void setStatusFilter(int index) { m_catalogue.setStatusFilter(index); }
    Q_INVOKABLE void searchTextEdited(const QString &text) { m_catalogue.searchTextEdited(text); }
    Q_INVOKABLE void clearSearch() { m_catalogue.clearSearch(); }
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
    bool restartRequired() const { return m_restartReminder.restartRequired(); }
    VppInvites *vppInvites() const;

    Connection connection() const { return m_connection; }
    bool showConnectionBanner() const { return m_showBanner; }
    bool clientConnectionFailed() const { return m_connection == Connection::notConnectedToZpcld; }
    bool serverConnectionMessage() const { return !clientConnectionFailed(); }
    const QString &offlineText() const { return m_offlineText; }
    bool readOnly() const { return !m_offlineText.isEmpty(); }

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
    // Fetches the catalogue, then sets the tray icon's visibility.
    QCoro::Task<> getFilesets();
    void catalogueRead();
    void updateConnection();
    QString currentOfflineText() const;
    void updateTrayVisibility();
    void onRoutesChanged();
    void openPendingLink();
    bool closePagesAboveHome();
    QString text(const char *english) const;

    Services m_services;
    ServerApi *m_api = nullptr;
    QPointer<Navigator> m_navigator;
    QPointer<DesktopWindowManager> m_windowManager;
    PrefixLogger m_log;
    CatalogueState m_catalogue;
    SnackBarQueue m_snackBars;
    FilesetActions m_actions;
    LockedDeviceModal m_lockedModal;
    RestartReminder m_restartReminder;
    InvitationCheck m_invitationCheck;
    std::optional<DeepLink> m_pendingLink;
    Connection m_connection = Connection::notConnectedToZpcld;
    bool m_showBanner = true;
    QString m_offlineText;
    bool m_firstFrameSeen = false;
    bool m_topWasPage = false;
};
