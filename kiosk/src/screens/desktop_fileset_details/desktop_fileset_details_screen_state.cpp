/*
 * Turns one fileset's server record into the values a details page binds to. start() subscribes to
 * server, connection and home screen signals, then fetchFilesetDetails() asks for the record and
 * keeps it in m_details; a catalogue update runs the fetch again. Texts, badges and buttons are
 * computed from m_details on each read, so changed() and actionChanged() are what make the view
 * read them again. Services and revision id have to be set before start(). Reinstall and store
 * requests go out through the shared services, while the main action is only described here.
 */
#include "screens/desktop_fileset_details/desktop_fileset_details_screen_state.h"

#include "diagnostics/logging/logging.h"
#include "navigation/navigation.h"
#include "screens/desktop_fileset_details/fileset_description.h"
#include "screens/desktop_fileset_details/fileset_status_badges.h"
#include "screens/desktop_home/catalogue/fileset_status_reporter.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "utils/html_sanitizer.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QVariantMap>

namespace {

// The description's markup as the rich text view shows it: only the allowed
// tags, in the view's font size and line height.
QString viewHtml(const QString &formattedHtml)
{
    // The style sheet goes on last: the sanitiser drops a style element together with its content,
    // so styling added before it would be lost.
    return FilesetDescription::styledHtml(HtmlSanitizer::sanitize(formattedHtml));
}

QVariantMap badgeEntry(const QString &kind, const QString &icon, const QString &text)
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("icon"), icon}, {QStringLiteral("text"), text}};
}

} // namespace

DesktopFilesetDetailsScreenState::DesktopFilesetDetailsScreenState(QObject *parent)
    : QObject(parent)
    , m_log(getPrefixLogger(QStringLiteral("DesktopFilesetDetailsScreen ")))
{
    // The action getters read m_details and readOnly() too, so whatever emits changed() also
    // refreshes them. actionChanged() alone serves the moments when only the button differs, such
    // as a new requesting state in the home list.
    connect(this, &DesktopFilesetDetailsScreenState::changed, this, &DesktopFilesetDetailsScreenState::actionChanged);
}

DesktopFilesetDetailsScreenState::~DesktopFilesetDetailsScreenState()
{
    // The token exists only once start() has got past its checks. Cancelling ends interest in a
    // pending details request; fetchFilesetDetails() still checks its own pointer after resuming.
    if (m_cancelToken) {
        m_cancelToken->cancel();
    }
}

void DesktopFilesetDetailsScreenState::setServices(ScreenServices *services)
{
    if (m_services == services) {
        return;
    }
    m_services = services;
    if (m_services && m_services->appState()) {
        // Texts computed here speak the language of the moment.
        connect(m_services->appState(), &KioskAppState::languageChanged, this, [this] {
            emit changed();
            emit actionChanged();
        });
    }
    emit servicesChanged();
}

// Only stores the id; no fetch starts here. A change after start() reaches the page with the next
// catalogue update, when fetchFilesetDetails() reads the id afresh.
void DesktopFilesetDetailsScreenState::setFilesetRevisionId(qint64 revisionId)
{
    if (m_revisionId == revisionId) {
        return;
    }
    m_revisionId = revisionId;
    emit servicesChanged();
}

void DesktopFilesetDetailsScreenState::start()
{
    // m_started stays false while the services are not there yet, so a later call can still do the
    // work. Once it is set, further calls return here, which keeps the signals below from being
    // connected twice.
    if (m_started || !m_services || !m_services->serverApi) {
        return;
    }
    m_started = true;
    ServerApi *api = m_services->serverApi;
    m_cancelToken = api->newCancelToken();
    connect(api, &ServerApi::onUpdate, this, &DesktopFilesetDetailsScreenState::onUpdate);
    connect(m_services, &ScreenServices::connectionChanged, this, &DesktopFilesetDetailsScreenState::actionChanged);
    if (m_services->homeState) {
        // The home screen's requesting state of the fileset's action.
        FilesetListModel *list = m_services->homeState->filesetModel();
        connect(list, &QAbstractItemModel::dataChanged, this, &DesktopFilesetDetailsScreenState::actionChanged);
        connect(list, &QAbstractItemModel::modelReset, this, &DesktopFilesetDetailsScreenState::actionChanged);
        // readOnly() follows the home screen's connection and also hides the reinstall and store
        // buttons, so this needs changed() and not just actionChanged().
        connect(m_services->homeState, &DesktopHomeScreenState::connectionChanged, this,
                &DesktopFilesetDetailsScreenState::changed);
    }
    QCoro::connect(fetchFilesetDetails(), this, [] {});
}

void DesktopFilesetDetailsScreenState::onUpdate(ServerUpdate update)
{
    if (update == ServerUpdate::appList) {
        QCoro::connect(fetchFilesetDetails(), this, [] {});
    }
}

// Clears the old record, shows the loading state, then waits for the server. A not-found or
// locked-device answer leads home, another server error sets m_failed, and either way a surviving
// page ends with loading off and fetchFinished(). A cancelled request leaves the state as it is
// and emits nothing more.
QCoro::Task<> DesktopFilesetDetailsScreenState::fetchFilesetDetails()
{
    // The object may be destroyed while the coroutine is suspended, so members are touched after
    // the co_await only once this pointer has been checked.
    QPointer<DesktopFilesetDetailsScreenState> self(this);
    if (!m_services || !m_services->serverApi) {
        co_return;
    }
    m_loading = true;
    m_failed = false;
    m_details.reset();
    emit changed();
    ServerApi *api = m_services->serverApi;
    const qint64 revisionId = m_revisionId;
    const CancelTokenPtr token = m_cancelToken;
    bool redirect = false;
    try {
        FilesetDetailsModel details = co_await api->getFilesetDetails(revisionId, token);
        if (!self) {
            co_return;
        }
        m_details = std::move(details);
        emit changed();
        if (m_services && m_services->reportFilesetStatus) {
            m_services->reportFilesetStatus(*m_details);
        }
    } catch (const ServerApiCancelledException &) {
        co_return;
    } catch (const ServerApiDeviceLockedException &) {
        redirect = true;
    } catch (const ServerApiNotFoundException &) {
        redirect = true;
    } catch (const ServerApiException &error) {
        // Handlers are tried in order, so this general one has to stay behind the specific ones
        // above.
        if (self) {
            m_log.w(QStringLiteral("Cannot fetch fileset %1: %2").arg(revisionId).arg(error.text()));
            m_failed = true;
        }
    }
    if (!self) {
        co_return;
    }
    if (redirect) {
        m_log.i(QStringLiteral("Fileset %1 is gone or the device is locked: back to the home screen").arg(revisionId));
        redirectHome();
        // Navigating home can destroy this page, so the pointer is checked again before m_loading
        // is written.
        if (!self) {
            co_return;
        }
    }
    m_loading = false;
    emit changed();
    emit fetchFinished();
}

void DesktopFilesetDetailsScreenState::redirectHome()
{
    if (m_services) {
        redirectToHomeScreen(m_services->navigator);
    }
}

void DesktopFilesetDetailsScreenState::back()
{
    if (m_services && m_services->navigator) {
        m_services->navigator->pop();
    }
}

void DesktopFilesetDetailsScreenState::reinstall()
{
    if (!m_services || !m_services->serverApi || !m_details || !m_services->connectedForAction()) {
        return;
    }
    // No message of its own: the next state push shows the pending status.
    QCoro::connect(m_services->serverApi->reinstallFileset(m_details->filesetRevisionId), this, [] {});
}

void DesktopFilesetDetailsScreenState::goToAppStore()
{
    // showAppStore() is true only with a record and a non-empty store address, which is what makes
    // both dereferences below valid.
    if (!m_services || !showAppStore() || !m_services->connectedForAction()) {
        return;
    }
    m_services->openUrl(*m_details->itunesStoreUrl);
}

void DesktopFilesetDetailsScreenState::openLink(const QString &url)
{
    // Missing services take this branch too, so the log line does not by itself mean that the
    // address was refused.
    if (!m_services || !HtmlSanitizer::isOpenableLink(url)) {
        m_log.i(QStringLiteral("Link not opened: ") + url);
        return;
    }
    m_services->openUrl(url);
}

void DesktopFilesetDetailsScreenState::toggleExpanded()
{
    m_expanded = !m_expanded;
    emit expandedChanged();
    // showFolded is notified by changed() and expanded by expandedChanged(); without both signals
    // one of them would go stale in the view.
    emit changed();
}

QString DesktopFilesetDetailsScreenState::text(const char *english) const
{
    return m_services ? m_services->text(english) : QString::fromUtf8(english);
}

QString DesktopFilesetDetailsScreenState::title() const
{
    return m_details ? m_details->title : QString();
}

QString DesktopFilesetDetailsScreenState::publisher() const
{
    return m_details ? m_details->publisher.value_or(QString()) : QString();
}

QUrl DesktopFilesetDetailsScreenState::iconSource() const
{
    const QUrl placeholder(QStringLiteral("qrc:/assets/images/app_icon.jpg"));
    if (!m_details || !m_details->iconText || m_details->iconText->bytes().isEmpty()) {
        return placeholder;
    }
    const QString source = filesetIconSource(*m_details);
    return source.isEmpty() ? placeholder : QUrl(source);
}

QString DesktopFilesetDetailsScreenState::rebootIcon() const
{
    if (!m_details || !m_details->rebootMode) {
        return {};
    }
    switch (*m_details->rebootMode) {
    case FilesetRebootMode::soft:
        return QStringLiteral("reboot--soft");
    case FilesetRebootMode::hard:
        return QStringLiteral("reboot--hard");
    case FilesetRebootMode::none:
        break;
    }
    return {};
}

QString DesktopFilesetDetailsScreenState::rebootText() const
{
    const QString icon = rebootIcon();
    if (icon.isEmpty()) {
        return {};
    }
    // The wording is picked by the icon name, so a renamed soft icon must be changed here too, or
    // soft restarts would get the text for hard ones.
    return icon == QStringLiteral("reboot--soft") ? text("This installation requires a restart of the device")
                                                  : text("Device will restart during installation");
}

QVariantList DesktopFilesetDetailsScreenState::badges() const
{
    QVariantList list;
    if (!m_details) {
        return list;
    }
    // Entries keep the order of statusBadges(). A problem and a dependency share the message
    // source and differ in kind and icon; without a problemText function the message stays empty.
    for (const FilesetStatusBadge &badge : statusBadges(*m_details)) {
        switch (badge.kind) {
        case FilesetStatusBadge::Kind::problem:
        case FilesetStatusBadge::Kind::dependency: {
            const bool dependency = badge.kind == FilesetStatusBadge::Kind::dependency;
            const QString message = m_services && m_services->problemText ? m_services->problemText(*m_details)
                                                                          : QString();
            list.append(badgeEntry(dependency ? QStringLiteral("dependency") : QStringLiteral("problem"),
                                   dependency ? QStringLiteral("information") : QStringLiteral("warning--alt"),
                                   message));
            break;
        }
        case FilesetStatusBadge::Kind::installed:
            list.append(badgeEntry(QStringLiteral("installed"), QStringLiteral("checkmark--outline"),
                                   text("Installed")));
            break;
        case FilesetStatusBadge::Kind::updateAvailable:
            list.append(badgeEntry(QStringLiteral("update"), QStringLiteral("update-now"), text("Update available")));
            break;
        }
    }
    return list;
}

bool DesktopFilesetDetailsScreenState::descriptionIsHtml() const
{
    // A lone '<' is not markup: "5 < 6" has 5 characters and a plain length of 5, so it is shown
    // as plain text, while "A&amp;B" has 7 against 3 and counts as HTML.
    return FilesetDescription::hasMarkup(description());
}

bool DesktopFilesetDetailsScreenState::descriptionIsLong() const
{
    return FilesetDescription::isLong(description());
}

QString DesktopFilesetDetailsScreenState::fullDescription() const
{
    const QString text = description();
    // The local text hides the method of that name. formatHtml() has to run on the raw markup,
    // since it looks for the exact spelling of a break tag that the sanitiser rewrites.
    return descriptionIsHtml() ? viewHtml(FilesetDescription::formatHtml(text))
                               : FilesetDescription::boundedPlainText(text);
}

QString DesktopFilesetDetailsScreenState::foldedDescription() const
{
    const QString text = description();
    // Only HTML is shortened here, and by raw characters, so the cut can fall inside an element;
    // the sanitiser in viewHtml() then writes the missing end tags. Plain text comes back just as
    // in fullDescription().
    return descriptionIsHtml() ? viewHtml(FilesetDescription::foldedHtml(text))
                               : FilesetDescription::boundedPlainText(text);
}

QVariantList DesktopFilesetDetailsScreenState::informationItems() const
{
    QVariantList items;
    if (!m_details) {
        return items;
    }
    const auto add = [&items, this](const char *icon, const char *label, const QString &value) {
        items.append(QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(icon)},
                                 {QStringLiteral("label"), text(label)},
                                 {QStringLiteral("value"), value}});
    };
    if (m_details->releaseDate) {
        add("recently-viewed", "Updated", FilesetDescription::formatReleaseDate(*m_details->releaseDate));
    }
    if (m_details->version) {
        add("version", "Version", *m_details->version);
    }
    if (m_details->size) {
        add("package", "Size", *m_details->size);
    }
    return items;
}

bool DesktopFilesetDetailsScreenState::readOnly() const
{
    return m_services && m_services->homeState && m_services->homeState->readOnly();
}

bool DesktopFilesetDetailsScreenState::showReinstall() const
{
    return m_details && offersReinstall(*m_details) && !readOnly();
}

bool DesktopFilesetDetailsScreenState::showAppStore() const
{
    return m_details && offersAppStore(*m_details) && !readOnly();
}

// The home list's status comes first because that list keeps the requesting state; uninitialized
// means it has nothing to say, and the status is then derived from the fetched record. Without a
// record or a server API there is no action at all.
std::optional<FilesetActionView> DesktopFilesetDetailsScreenState::actionView() const
{
    if (!m_details || !m_services || !m_services->serverApi) {
        return std::nullopt;
    }
    FilesetStatus status = FilesetStatus::uninitialized;
    if (m_services->homeState) {
        status = m_services->homeState->filesetModel()->actionStatus(m_details->filesetRevisionId);
    }
    if (status == FilesetStatus::uninitialized) {
        status = deriveActionStatus(*m_details);
    }
    const bool connected = m_services->serverApi->connectionStatus() == ConnectionStatus::connected;
    return filesetActionView(status, *m_details, connected);
}

QString DesktopFilesetDetailsScreenState::actionKind() const
{
    const std::optional<FilesetActionView> action = actionView();
    if (!action) {
        return {};
    }
    switch (action->kind) {
    case FilesetActionView::Kind::install:
        return QStringLiteral("install");
    case FilesetActionView::Kind::uninstall:
        return QStringLiteral("uninstall");
    case FilesetActionView::Kind::requesting:
        return QStringLiteral("requesting");
    case FilesetActionView::Kind::requested:
        return QStringLiteral("requested");
    case FilesetActionView::Kind::uninstalling:
        return QStringLiteral("uninstalling");
    }
    return {};
}

QString DesktopFilesetDetailsScreenState::actionLabel() const
{
    const std::optional<FilesetActionView> action = actionView();
    return action && action->label ? text(action->label) : QString();
}

bool DesktopFilesetDetailsScreenState::actionEnabled() const
{
    const std::optional<FilesetActionView> action = actionView();
    // A read-only catalogue blocks the button even where filesetActionView() would allow it.
    return action && action->enabled && !readOnly();
}

bool DesktopFilesetDetailsScreenState::actionSecondStyle() const
{
    const std::optional<FilesetActionView> action = actionView();
    return action && action->secondStyle;
}
