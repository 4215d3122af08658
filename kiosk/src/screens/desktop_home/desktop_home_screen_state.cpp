/*
 * Joins the home screen's catalogue, actions, restart reminder, invitations and dialogs into one
 * state for QML. start() hands the services to these features and starts the tick; the first drawn
 * frame then starts the first fetch and the invitation check. Fetches asked for by a push, a
 * refresh or a closed page all go through getFilesets(), which sets the tray icon again
 * afterwards. updateConnection() derives the banner from the daemon link on each update, fetch end
 * and tick, and signals only a change. A link that needs the catalogue waits in m_pendingLink
 * until a fetch has finished.
 */
#include "screens/desktop_home/desktop_home_screen_state.h"

#include "diagnostics/logging/logging.h"
#include "navigation/dialog_handle.h"
#include "navigation/navigation.h"
#include "screens/check_connection.h"

#include <QDateTime>
#include <QLocale>

#include <utility>

DesktopHomeScreenState::DesktopHomeScreenState(QObject *parent)
    : QObject(parent)
    , m_log(getPrefixLogger(QStringLiteral("[Desktop Home Screen] ")))
    , m_actions(m_catalogue, m_snackBars)
{
    // Goes through getFilesets() and not straight to the catalogue, so that the tray icon also
    // follows a pushed change.
    connect(&m_catalogue, &CatalogueState::pushedStateDue, this, [this] { getFilesets(); });
    connect(&m_catalogue, &CatalogueState::loadingChanged, this, &DesktopHomeScreenState::loadingChanged);
    connect(&m_catalogue, &CatalogueState::itemCountChanged, this, &DesktopHomeScreenState::itemCountChanged);
    connect(&m_catalogue, &CatalogueState::filtersChanged, this, &DesktopHomeScreenState::filtersChanged);
    connect(&m_catalogue, &CatalogueState::catalogueRead, this, &DesktopHomeScreenState::catalogueRead);
    connect(&m_catalogue, &CatalogueState::deviceLocked, this, [this] { m_lockedModal.show(); });
    connect(&m_actions, &FilesetActions::deviceLocked, this, [this] { m_lockedModal.show(); });
    connect(&m_catalogue, &CatalogueState::fetchEnded, this, &DesktopHomeScreenState::updateConnection);
    connect(&m_catalogue, &CatalogueState::fetchFinished, this, &DesktopHomeScreenState::fetchFinished);
    // Qt calls slots in the order they were connected: listeners of this screen's own
    // fetchFinished run before a waiting link opens its page.
    connect(&m_catalogue, &CatalogueState::fetchFinished, this, &DesktopHomeScreenState::openPendingLink);
    connect(&m_restartReminder, &RestartReminder::ticked, this, &DesktopHomeScreenState::updateConnection);
    connect(&m_restartReminder, &RestartReminder::statusChanged, this, &DesktopHomeScreenState::rebootStatusChanged);
    connect(&m_invitationCheck, &InvitationCheck::failed, &m_catalogue, &CatalogueState::showFailureIfEmpty);
}

DesktopHomeScreenState::~DesktopHomeScreenState()
{
    // ~QObject would cut these connections too, but only after the members are destroyed; a signal
    // arriving in between would run a slot on dead members.
    if (m_api) {
        disconnect(m_api, nullptr, this, nullptr);
    }
    if (m_navigator) {
        disconnect(m_navigator, nullptr, this, nullptr);
    }
    // The listener registration is no Qt connection, so nothing else undoes it when this object
    // goes.
    if (m_windowManager) {
        m_windowManager->removeListener(this);
    }
}

void DesktopHomeScreenState::start(Services services)
{
    // Stored before the set-ups below: the text() lambdas they receive read m_services at the time
    // of the call.
    m_services = std::move(services);
    m_api = m_services.serverApi;
    m_navigator = m_services.navigator;
    m_windowManager = m_services.windowManager;
    if (m_windowManager) {
        m_windowManager->addListener(this);
        // Belongs with onWindowClose(), which hides the window in place of the close prevented
        // here.
        m_windowManager->setPreventClose(true);
    }
    m_catalogue.setUp(m_api, [this](const char *english) { return text(english); },
                      m_services.timing.searchDebounce);
    m_snackBars.setDurations(m_services.timing.snackBars);
    m_restartReminder.setUp(m_services.sessionHooks, m_services.timing.restartCheck, m_services.timing.nowMs);
    m_invitationCheck.setUp(m_api, m_services.sessionHooks, m_services.timing.invitationCheck);
    m_lockedModal.setUp(m_api, m_navigator, m_services.openUrl);
    m_actions.setUp({m_api, m_navigator, [this](const char *english) { return text(english); }, m_services.openUrl,
                     QVariant::fromValue(this)});
    // vppInvites() is null until the session hooks are stored, so bindings read before start()
    // have to be read again.
    emit sessionChanged();
    if (m_navigator) {
        connect(m_navigator, &Navigator::routesChanged, this, &DesktopHomeScreenState::onRoutesChanged);
    }
    // Also the guard for setUpAsync(), which uses m_api without a check. The route connection
    // above stays, but refresh() does nothing without m_api.
    if (!m_api || !m_navigator) {
        m_log.w(QStringLiteral("Started without a daemon link"));
        return;
    }
    // Read once now, so that the banner does not wait for the first tick.
    updateConnection();
    // The one-second tick also re-reads the connection for the banner and
    // the action buttons; it checks the restart deadline once a restart
    // status has arrived (until then there is no deadline).
    m_restartReminder.startChecking();
    // The returned task is dropped: a QCoro task starts at once and goes on without its handle.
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
    // The screen may be destroyed during the await. The local guard outlives it in the coroutine
    // frame, and no member may be touched before it is checked.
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
        // An appList update leads to a catalogue fetch and leaves the notifications alone; the
        // other kinds do the reverse. The connection is re-read for both.
        if (update == ServerUpdate::appList) {
            m_catalogue.fetchPushedStateSoon();
        } else if (m_services.sessionHooks) {
            m_services.sessionHooks->startNotificationUpdate();
        }
    });
    // The first notification update does not wait for the daemon to report something.
    if (m_services.sessionHooks) {
        m_services.sessionHooks->startNotificationUpdate();
    }
    // Kept last, since code after this await would need another check of self before using a
    // member.
    co_await m_restartReminder.followStatus(m_api);
}

void DesktopHomeScreenState::firstFrameDrawn()
{
    // The flag is set only once there is a daemon link, so a call made before start() does not use
    // up the first fetch.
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
    // The callers drop the task, so an exception leaving this coroutine would reach none of them.
    // After a failure the tray icon stays as it was.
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

void DesktopHomeScreenState::catalogueRead()
{
    // Reading the catalogue ends the locked state on screen: the modal shown by the deviceLocked
    // handlers closes again.
    m_actions.reportStatuses();
    m_lockedModal.hide();
}

// The icon needs an enrolled device and a reason to be there. Enrolled with no filesets, not
// locked and not missing: hidden. The same device locked: shown, even with an empty catalogue. Not
// enrolled with five filesets: hidden.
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

void DesktopHomeScreenState::updateConnection()
{
    Connection connection = Connection::notConnectedToZpcld;
    bool banner = true;
    if (m_api) {
        const ConnectionStatus status = m_api->connectionStatus();
        const std::optional<ControllerState> &state = m_api->controllerState();
        const bool enrolled = countsAsEnrolled(state);
        banner = !(status == ConnectionStatus::connected && enrolled);
        // A known state that is not enrolled outweighs the link status. With the link connected
        // but the device not enrolled, the result is notConnected with the banner shown, which
        // gives the server message and not the client failure.
        if (state && !enrolled) {
            connection = Connection::notConnected;
        } else {
            connection = status == ConnectionStatus::connected ? Connection::connected
                : status == ConnectionStatus::notConnected     ? Connection::notConnected
                                                               : Connection::notConnectedToZpcld;
        }
    }
    // The list gets the link status alone, without the enrolment that counts for the banner. It is
    // told on every call, also when nothing below has changed.
    m_catalogue.filesetModel()->setConnected(m_api && m_api->connectionStatus() == ConnectionStatus::connected);
    QString offline = currentOfflineText();
    // Runs on every tick, so the comparison keeps the QML bindings from being evaluated again each
    // second for the same values.
    if (connection != m_connection || banner != m_showBanner || offline != m_offlineText) {
        m_connection = connection;
        m_showBanner = banner;
        m_offlineText = std::move(offline);
        emit connectionChanged();
    }
}

// Decides more than the banner's wording: readOnly() is true exactly while the stored text is not
// empty. A receipt time without any fileset on show gives no text, as there is nothing old to warn
// about.
QString DesktopHomeScreenState::currentOfflineText() const
{
    const std::optional<QDateTime> receivedAt = m_api ? m_api->offlineCatalogueTime() : std::nullopt;
    if (!receivedAt || m_catalogue.allFilesets().isEmpty()) {
        return QString();
    }
    // Shown in local time: a catalogue received at 14:05 UTC reads 16:05 on a machine two hours
    // ahead. The time is put in after translation, so a translation can place {time} where its
    // grammar wants it.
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

bool DesktopHomeScreenState::ensureConnected()
{
    // Without a link or a navigator the connection dialog cannot be opened, so the answer is false
    // and nothing appears.
    if (!m_api || !m_navigator) {
        return false;
    }
    return checkConnection(*m_api, *m_navigator, [this](const char *english) { return text(english); }, [] {});
}

// --- Navigation --------------------------------------------------------------

void DesktopHomeScreenState::openDetails(qint64 revisionId)
{
    // An empty page URL means the application supplies no such page; the request is then only
    // logged.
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
    // The newest link wins: it replaces one still waiting, and an unreadable link clears the
    // waiting one too.
    m_pendingLink = DeepLink::parse(text);
    if (!m_pendingLink) {
        m_log.i(QStringLiteral("Unreadable kiosk link: showing the home screen"));
        closePagesAboveHome();
        return;
    }
    // Only the device information page does without the catalogue. A fileset link that arrives
    // during launch stays in m_pendingLink until fetchFinished calls openPendingLink().
    if (m_catalogue.hasBeenRead() || m_pendingLink->page == DeepLink::Page::deviceInfo) {
        openPendingLink();
    }
}

void DesktopHomeScreenState::openPendingLink()
{
    if (!m_pendingLink) {
        return;
    }
    // Taken out before any navigation, because this runs after every fetch and a link left in
    // place would open its page again each time.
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
        // A category opens no page: it is selected on the home screen itself, which
        // closePagesAboveHome() has just uncovered.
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
    // Stops at the first modal from the top. Home and details: details is popped, depth 1, true.
    // Home, details and a dialog: nothing is popped, depth 3, false. The loop relies on pop()
    // lowering the depth at once.
    while (m_navigator->depth() > 1 && !m_navigator->isModalAt(m_navigator->depth() - 1)) {
        m_navigator->pop();
    }
    return m_navigator->depth() == 1;
}

void DesktopHomeScreenState::onRoutesChanged()
{
    // Reached only through the navigator's own signal, hence no null check.
    const int depth = m_navigator->depth();
    // didPopNext: a full page above the home screen was closed.
    if (depth == 1 && m_topWasPage) {
        refresh();
    }
    // Remembers the stack for the next change. Details over home (depth 2, not modal) sets it, so
    // the return to depth 1 refreshes. A dialog over home clears it, so closing the dialog fetches
    // nothing.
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
    // The store is null while the hooks show no invitations, so the dialog cannot open without a
    // store to bind to.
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
