#include "screens/desktop_home/desktop_home_screen_state.h"

#include "zpcld/server_api_exception.h"
#include "screens/desktop_home/catalogue/fileset_grid_columns.h"
#include "utils/check_connection.h"
#include "utils/dialog_handle.h"
#include "screens/desktop_home/catalogue/fileset_filters.h"
#include "diagnostics/logging/logging.h"
#include "navigation/navigation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString withTitle(QString text, const QString &title)
{
    return text.replace(QStringLiteral("{title}"), title);
}

} // namespace

DesktopHomeScreenState::DesktopHomeScreenState(QObject *parent)
    : QObject(parent)
    , m_log(getPrefixLogger(QStringLiteral("[Desktop Home Screen] ")))
{
    connect(&m_catalogue, &CatalogueState::pushedStateDue, this, [this] { getFilesets(); });
    connect(&m_catalogue, &CatalogueState::loadingChanged, this, &DesktopHomeScreenState::loadingChanged);
    connect(&m_catalogue, &CatalogueState::itemCountChanged, this, &DesktopHomeScreenState::itemCountChanged);
    connect(&m_catalogue, &CatalogueState::filtersChanged, this, &DesktopHomeScreenState::filtersChanged);
    connect(&m_catalogue, &CatalogueState::catalogueRead, this, &DesktopHomeScreenState::reportAndUnlock);
    connect(&m_catalogue, &CatalogueState::deviceLocked, this, [this] { m_lockedModal.show(); });
    connect(&m_catalogue, &CatalogueState::fetchEnded, this, &DesktopHomeScreenState::updateConnection);
    connect(&m_catalogue, &CatalogueState::fetchFinished, this, &DesktopHomeScreenState::fetchFinished);
    connect(&m_catalogue, &CatalogueState::fetchFinished, this, &DesktopHomeScreenState::openPendingLink);
    connect(&m_restartReminder, &RestartReminder::ticked, this, &DesktopHomeScreenState::updateConnection);
    connect(&m_restartReminder, &RestartReminder::statusChanged, this, &DesktopHomeScreenState::rebootStatusChanged);
    connect(&m_invitationCheck, &InvitationCheck::failed, &m_catalogue, &CatalogueState::showFailureIfEmpty);
}

DesktopHomeScreenState::~DesktopHomeScreenState()
{
    if (m_api) {
        disconnect(m_api, nullptr, this, nullptr);
    }
    if (m_navigator) {
        disconnect(m_navigator, nullptr, this, nullptr);
    }
    if (m_windowManager) {
        m_windowManager->removeListener(this);
    }
}

void DesktopHomeScreenState::start(Services services)
{
    m_services = std::move(services);
    m_api = m_services.serverApi;
    m_navigator = m_services.navigator;
    m_windowManager = m_services.windowManager;
    if (m_windowManager) {
        m_windowManager->addListener(this);
        m_windowManager->setPreventClose(true);
    }
    m_catalogue.setUp(m_api, [this](const char *english) { return text(english); },
                      m_services.timing.searchDebounce);
    m_snackBars.setDurations(m_services.timing.snackBars);
    m_restartReminder.setUp(m_services.sessionHooks, m_services.timing.restartCheck, m_services.timing.nowMs);
    m_invitationCheck.setUp(m_api, m_services.sessionHooks, m_services.timing.invitationCheck);
    m_lockedModal.setUp(m_api, m_navigator, m_services.openUrl);
    emit sessionChanged();
    if (m_navigator) {
        connect(m_navigator, &Navigator::routesChanged, this, &DesktopHomeScreenState::onRoutesChanged);
    }
    if (!m_api || !m_navigator) {
        m_log.w(QStringLiteral("Started without a daemon link"));
        return;
    }
    m_reporter = std::make_unique<FilesetStatusReporter>(*m_api, *m_navigator, m_snackBars,
                                                         [this](const char *english) { return text(english); });
    updateConnection();
    // The one-second tick also re-reads the connection for the banner and
    // the action buttons; it checks the restart deadline once a restart
    // status has arrived (until then there is no deadline).
    m_restartReminder.startChecking();
    setUpAsync();
}

void DesktopHomeScreenState::onWindowClose()
{
    if (m_windowManager) {
        m_windowManager->show();
        m_windowManager->hide();
    }
}

QCoro::Task<> DesktopHomeScreenState::setUpAsync()
{
    QPointer<DesktopHomeScreenState> self(this);
    const UiSettingsModel uiSettings = co_await m_api->getUiSettings();
    if (!self) {
        co_return;
    }
    if (m_services.applyUiSettings) {
        m_services.applyUiSettings(uiSettings);
    }
    if (m_services.sessionHooks) {
        m_services.sessionHooks->setUpLocalNotifications();
    }
    connect(m_api, &ServerApi::onUpdate, this, [this](ServerUpdate update) {
        updateConnection();
        if (update == ServerUpdate::appList) {
            m_catalogue.fetchPushedStateSoon();
        } else if (m_services.sessionHooks) {
            m_services.sessionHooks->startNotificationUpdate();
        }
    });
    if (m_services.sessionHooks) {
        m_services.sessionHooks->startNotificationUpdate();
    }
    co_await m_restartReminder.followStatus(m_api);
}

void DesktopHomeScreenState::firstFrameDrawn()
{
    if (m_firstFrameSeen || !m_api) {
        return;
    }
    m_firstFrameSeen = true;
    getFilesets();
    m_invitationCheck.start();
}

void DesktopHomeScreenState::refresh()
{
    if (m_api) {
        getFilesets();
    }
}

QCoro::Task<> DesktopHomeScreenState::getFilesets()
{
    QPointer<DesktopHomeScreenState> self(this);
    try {
        co_await m_catalogue.fetch();
    } catch (const std::exception &error) {
        if (self) {
            m_log.e(QStringLiteral("Fetching the filesets failed"), error);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    updateTrayVisibility();
}

void DesktopHomeScreenState::reportAndUnlock()
{
    for (const FilesetModel &fileset : m_catalogue.allFilesets()) {
        m_reporter->reportFilesetStatus(fileset);
    }
    m_lockedModal.hide();
}

void DesktopHomeScreenState::updateTrayVisibility()
{
    if (!m_services.setTrayVisible || !m_api) {
        return;
    }
    const std::optional<ControllerState> &state = m_api->controllerState();
    const bool enrolled = countsAsEnrolled(state);
    const bool locked = m_api->deviceLockedState() && m_api->deviceLockedState()->locked;
    const bool missing = state && state->trackingState == TrackingState::missing;
    m_services.setTrayVisible(enrolled && (!m_catalogue.allFilesets().isEmpty() || locked || missing));
}

bool DesktopHomeScreenState::isConnected() const
{
    return m_api && m_api->connectionStatus() == ConnectionStatus::connected;
}

void DesktopHomeScreenState::updateConnection()
{
    Connection connection = Connection::notConnectedToZpcld;
    bool banner = true;
    if (m_api) {
        const ConnectionStatus status = m_api->connectionStatus();
        const std::optional<ControllerState> &state = m_api->controllerState();
        const bool enrolled = countsAsEnrolled(state);
        banner = !(status == ConnectionStatus::connected && enrolled);
        if (state && !enrolled) {
            connection = Connection::notConnected;
        } else {
            connection = status == ConnectionStatus::connected ? Connection::connected
                : status == ConnectionStatus::notConnected     ? Connection::notConnected
                                                               : Connection::notConnectedToZpcld;
        }
    }
    m_catalogue.filesetModel()->setConnected(isConnected());
    QString offline = currentOfflineText();
    if (connection != m_connection || banner != m_showBanner || offline != m_offlineText) {
        m_connection = connection;
        m_showBanner = banner;
        m_offlineText = std::move(offline);
        emit connectionChanged();
    }
}

QString DesktopHomeScreenState::currentOfflineText() const
{
    const std::optional<QDateTime> receivedAt = m_api ? m_api->offlineCatalogueTime() : std::nullopt;
    if (!receivedAt || m_catalogue.allFilesets().isEmpty()) {
        return QString();
    }
    const QString time = QLocale().toString(receivedAt->toLocalTime(), QLocale::ShortFormat);
    return text(QT_TRANSLATE_NOOP("Kiosk", "Offline: showing the catalogue from {time}. Actions are unavailable "
                                           "until the connection returns."))
        .replace(QStringLiteral("{time}"), time);
}

void DesktopHomeScreenState::retranslate()
{
    m_catalogue.retranslate();
    emit connectionChanged();
}

QString DesktopHomeScreenState::text(const char *english) const
{
    return m_services.translate ? m_services.translate(english) : QString::fromUtf8(english);
}

// From the whole catalogue: the details page asks for filesets that a
// search or filter hides from the grid.
QString DesktopHomeScreenState::titleOf(qint64 revisionId) const
{
    for (const FilesetModel &fileset : m_catalogue.allFilesets()) {
        if (fileset.filesetRevisionId == revisionId) {
            return fileset.title;
        }
    }
    return {};
}

// --- Actions ---------------------------------------------------------------

bool DesktopHomeScreenState::ensureConnected()
{
    if (!m_api || !m_navigator) {
        return false;
    }
    return checkConnection(*m_api, *m_navigator, [this](const char *english) { return text(english); }, [] {});
}

void DesktopHomeScreenState::runAction(const std::function<void()> &action)
{
    if (m_api && m_navigator) {
        checkConnection(*m_api, *m_navigator, [this](const char *english) { return text(english); }, action);
    }
}

void DesktopHomeScreenState::install(qint64 revisionId)
{
    runAction([this, revisionId] { installOrReinstall(revisionId, InstallMode::install); });
}

void DesktopHomeScreenState::reinstall(qint64 revisionId)
{
    runAction([this, revisionId] { installOrReinstall(revisionId, InstallMode::reinstall); });
}

void DesktopHomeScreenState::uninstall(qint64 revisionId)
{
    runAction([this, revisionId] { confirmAndUninstall(revisionId); });
}

void DesktopHomeScreenState::splitAction(qint64 revisionId, const QString &kind)
{
    if (kind == QStringLiteral("reinstall")) {
        reinstall(revisionId);
        return;
    }
    const FilesetModel *fileset = m_catalogue.filesetModel()->fileset(revisionId);
    if (kind == QStringLiteral("goToAppStore") && fileset && fileset->itunesStoreUrl) {
        const QString url = *fileset->itunesStoreUrl;
        runAction([this, url] {
            if (m_services.openUrl) {
                m_services.openUrl(url);
            }
        });
    }
}

QCoro::Task<> DesktopHomeScreenState::installOrReinstall(qint64 revisionId, InstallMode mode)
{
    const FilesetRequest request{
        mode == InstallMode::install ? FilesetRequest::Kind::install : FilesetRequest::Kind::reinstall,
        FilesetStatus::installationRequestSent,
        FilesetStatus::notInstalled,
        FilesetStatus::pendingInstallation,
        QStringLiteral("Installation request failed"),
        QT_TRANSLATE_NOOP("Kiosk", "Installation of {title} failed. Please try again later or contact your Administrator"),
        QT_TRANSLATE_NOOP("Kiosk", "Installation successfully requested"),
    };
    co_await sendFilesetRequest(revisionId, request);
}

QCoro::Task<> DesktopHomeScreenState::confirmAndUninstall(qint64 revisionId)
{
    QPointer<DesktopHomeScreenState> self(this);
    const QString title = titleOf(revisionId);
    DialogOptions options;
    options.routeName = QStringLiteral("confirmUninstallation");
    options.component = QUrl(QStringLiteral("qrc:/Kiosk/ConfirmUninstallDialog.qml"));
    options.properties = {
        {QStringLiteral("home"), QVariant::fromValue(this)},
        {QStringLiteral("titleText"), withTitle(text(QT_TRANSLATE_NOOP("Kiosk", "Uninstall {title}")), title)},
        {QStringLiteral("questionText"),
         withTitle(text(QT_TRANSLATE_NOOP("Kiosk", "Are you sure you want to uninstall {title}?")), title)},
    };
    const QVariant answer = co_await showDialog(m_navigator, options);
    if (!self || !answer.toBool()) {
        co_return;
    }
    const FilesetRequest request{
        FilesetRequest::Kind::uninstall,
        FilesetStatus::uninstallationRequestSent,
        FilesetStatus::installed,
        FilesetStatus::pendingUninstallation,
        QStringLiteral("Uninstallation request failed"),
        QT_TRANSLATE_NOOP("Kiosk", "Uninstallation of {title} failed. Please try again later or contact your Administrator"),
        QT_TRANSLATE_NOOP("Kiosk", "Uninstallation successfully requested"),
    };
    co_await sendFilesetRequest(revisionId, request);
}

// The card shows the request as sent, then as pending once the daemon took
// it, or returns to its former status with an error message.
QCoro::Task<> DesktopHomeScreenState::sendFilesetRequest(qint64 revisionId, FilesetRequest request)
{
    QPointer<DesktopHomeScreenState> self(this);
    const QString title = titleOf(revisionId);
    m_catalogue.filesetModel()->setActionStatus(revisionId, request.sentStatus);
    try {
        switch (request.kind) {
        case FilesetRequest::Kind::install:
            co_await m_api->installFileset(revisionId);
            break;
        case FilesetRequest::Kind::reinstall:
            co_await m_api->reinstallFileset(revisionId);
            break;
        case FilesetRequest::Kind::uninstall:
            co_await m_api->uninstallFileset(revisionId);
            break;
        }
    } catch (const ServerApiDeviceLockedException &) {
        if (self) {
            m_lockedModal.show();
        }
        co_return;
    } catch (const ServerApiException &error) {
        if (!self) {
            co_return;
        }
        m_log.w(request.logText + QStringLiteral(": ") + error.text());
        m_catalogue.filesetModel()->setActionStatus(revisionId, request.failedStatus);
        m_snackBars.showSnackBar(withTitle(text(request.failedMessage), title), SnackBarType::error);
        co_return;
    } catch (const std::exception &error) {
        if (self) {
            m_log.e(request.logText, error);
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_catalogue.filesetModel()->setActionStatus(revisionId, request.acceptedStatus);
    m_snackBars.showSnackBar(text(request.acceptedMessage), SnackBarType::success);
}

// --- Navigation --------------------------------------------------------------

void DesktopHomeScreenState::openDetails(qint64 revisionId)
{
    if (!m_navigator || m_services.detailsPage.isEmpty()) {
        m_log.i(QStringLiteral("No details page for fileset ") + QString::number(revisionId));
        return;
    }
    m_navigator->push(QStringLiteral("filesetDetails"), m_services.detailsPage,
                      {{QStringLiteral("filesetRevisionId"), revisionId}});
}

void DesktopHomeScreenState::openDeviceInfo()
{
    if (!m_navigator || m_services.informationPage.isEmpty()) {
        m_log.i(QStringLiteral("No information page"));
        return;
    }
    m_navigator->push(QStringLiteral("information"), m_services.informationPage);
}

void DesktopHomeScreenState::openLink(const QString &text)
{
    m_pendingLink = DeepLink::parse(text);
    if (!m_pendingLink) {
        m_log.i(QStringLiteral("Unreadable kiosk link: showing the home screen"));
        closePagesAboveHome();
        return;
    }
    if (m_catalogue.hasBeenRead() || m_pendingLink->page == DeepLink::Page::deviceInfo) {
        openPendingLink();
    }
}

void DesktopHomeScreenState::openPendingLink()
{
    if (!m_pendingLink) {
        return;
    }
    const DeepLink link = *std::exchange(m_pendingLink, std::nullopt);
    if (!closePagesAboveHome()) {
        m_log.i(QStringLiteral("A dialog is open: the link is not followed"));
        return;
    }
    m_log.d(QStringLiteral("Following a kiosk link (page %1, id %2)").arg(int(link.page)).arg(link.id));
    switch (link.page) {
    case DeepLink::Page::deviceInfo:
        openDeviceInfo();
        return;
    case DeepLink::Page::fileset:
        if (m_catalogue.holdsFileset(link.id)) {
            openDetails(link.id);
        } else {
            m_log.i(QStringLiteral("Link to fileset %1, which the catalogue does not hold: showing the home screen")
                        .arg(link.id));
        }
        return;
    case DeepLink::Page::category:
        if (!m_catalogue.categoryModel()->selectCategory(link.id)) {
            m_log.i(QStringLiteral("Link to category %1, which the catalogue does not hold: showing the home screen")
                        .arg(link.id));
        }
        return;
    }
}

// Pops the pages above the home screen; false when a dialog stays on top.
bool DesktopHomeScreenState::closePagesAboveHome()
{
    if (!m_navigator) {
        return false;
    }
    while (m_navigator->depth() > 1 && !m_navigator->isModalAt(m_navigator->depth() - 1)) {
        m_navigator->pop();
    }
    return m_navigator->depth() == 1;
}

void DesktopHomeScreenState::onRoutesChanged()
{
    const int depth = m_navigator->depth();
    // didPopNext: a full page above the home screen was closed.
    if (depth == 1 && m_topWasPage) {
        refresh();
    }
    m_topWasPage = depth == 2 && !m_navigator->isModalAt(1);
}

// --- Session seams -----------------------------------------------------------

VppInvites *DesktopHomeScreenState::vppInvites() const
{
    return m_services.sessionHooks ? m_services.sessionHooks->shownInvitations() : nullptr;
}

void DesktopHomeScreenState::openVppUserDialog()
{
    VppInvites *invites = vppInvites();
    if (!invites || !m_navigator) {
        return;
    }
    DialogOptions options;
    options.routeName = QStringLiteral("vppUserDialogRoute");
    options.component = QUrl(QStringLiteral("qrc:/Kiosk/DesktopVppUserDialog.qml"));
    options.properties.insert(QStringLiteral("invites"), QVariant::fromValue(invites));
    options.properties.insert(QStringLiteral("state"), QVariant::fromValue(this));
    options.barrierTransparent = true;
    openDialog(*m_navigator, options);
}

void DesktopHomeScreenState::openUrl(const QString &url)
{
    if (m_services.openUrl) {
        m_services.openUrl(url);
    }
}
