/*
 * Sends install, reinstall and uninstall requests to the server API and keeps the action status in
 * the catalogue's fileset model in step with them. A public action passes through runAction, which
 * drops it without a server API or navigator and otherwise hands it to checkConnection; the action
 * then starts a coroutine that describes the request and awaits sendFilesetRequest. That last step
 * sets the sent, accepted or failed status and shows the snack bars. setUp has to run first, as it
 * supplies the services and creates the status reporter. This object may go away during a wait, so
 * code that uses it afterwards checks a QPointer.
 */
#include "screens/desktop_home/catalogue/fileset_actions.h"

#include "diagnostics/logging/logging.h"
#include "navigation/dialog_handle.h"
#include "navigation/navigation.h"
#include "screens/check_connection.h"
#include "screens/desktop_home/catalogue/catalogue_state.h"
#include "utils/snack_bar_queue.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QUrl>

namespace {

// The title is filled in after translation, because the lookup needs the English text with its
// placeholder intact: "Uninstall {title}" with the title "Notes" gives "Uninstall Notes". The text
// comes by value since replace() changes it in place.
QString withTitle(QString text, const QString &title)
{
    return text.replace(QStringLiteral("{title}"), title);
}

} // namespace

FilesetActions::FilesetActions(CatalogueState &catalogue, SnackBarQueue &snackBars, QObject *parent)
    : QObject(parent)
    , m_catalogue(catalogue)
    , m_snackBars(snackBars)
    , m_log(getPrefixLogger(QStringLiteral("[Desktop Home Screen] ")))
{
}

void FilesetActions::setUp(Services services)
{
    // From here on only m_services may be read, as the argument has been moved from.
    m_services = std::move(services);
    m_navigator = m_services.navigator;
    if (m_services.serverApi && m_navigator) {
        // The callback may capture this because the reporter is owned here and dies with this
        // object.
        m_reporter = std::make_unique<FilesetStatusReporter>(*m_services.serverApi, *m_navigator, m_snackBars,
                                                             [this](const char *english) { return text(english); });
    }
}

void FilesetActions::runAction(const std::function<void()> &action)
{
    if (m_services.serverApi && m_navigator) {
        checkConnection(*m_services.serverApi, *m_navigator, [this](const char *english) { return text(english); },
                        action);
    }
}

void FilesetActions::install(qint64 revisionId)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    runAction([this, revisionId] { installOrReinstall(revisionId, InstallMode::install); });
}

void FilesetActions::reinstall(qint64 revisionId)
{
    runAction([this, revisionId] { installOrReinstall(revisionId, InstallMode::reinstall); });
}

void FilesetActions::uninstall(qint64 revisionId)
{
    runAction([this, revisionId] { confirmAndUninstall(revisionId); });
}

void FilesetActions::splitAction(qint64 revisionId, const QString &kind)
{
    if (kind == QStringLiteral("reinstall")) {
        reinstall(revisionId);
        return;
    }
    const FilesetModel *fileset = m_catalogue.filesetModel()->fileset(revisionId);
    if (kind == QStringLiteral("goToAppStore") && fileset && fileset->itunesStoreUrl) {
        // The URL is copied because the fileset pointer leads into the model's rows, so the action
        // does not depend on how long that row lives.
        const QString url = *fileset->itunesStoreUrl;
        runAction([this, url] {
            if (m_services.openUrl) {
                m_services.openUrl(url);
            }
        });
    }
}

void FilesetActions::reportStatuses()
{
    for (const FilesetModel &fileset : m_catalogue.allFilesets()) {
        m_reporter->reportFilesetStatus(fileset);
    }
}

QCoro::Task<> FilesetActions::installOrReinstall(qint64 revisionId, InstallMode mode)
{
    // A refused reinstall leaves the fileset as it was (installed, or
    // failed), not "not installed".
    const FilesetStatus before = m_catalogue.filesetModel()->actionStatus(revisionId);
    // An install falls back to notInstalled whatever was there before. A reinstall of an installed
    // fileset falls back to installed; with uninitialized there is no earlier status worth
    // restoring, so it takes notInstalled too.
    const bool keepBefore = mode == InstallMode::reinstall && before != FilesetStatus::uninitialized;
    const FilesetRequest request{
        mode == InstallMode::install ? FilesetRequest::Kind::install : FilesetRequest::Kind::reinstall,
        FilesetStatus::installationRequestSent,
        keepBefore ? before : FilesetStatus::notInstalled,
        FilesetStatus::pendingInstallation,
        QStringLiteral("Installation request failed"),
        QT_TRANSLATE_NOOP("Kiosk", "Installation of {title} failed. Please try again later or contact your Administrator"),
        QT_TRANSLATE_NOOP("Kiosk", "Installation successfully requested"),
    };
    co_await sendFilesetRequest(revisionId, titleOf(revisionId), request);
}

QCoro::Task<> FilesetActions::confirmAndUninstall(qint64 revisionId)
{
    // The dialog can stay open for long, and this object may be destroyed meanwhile. No member may
    // be touched after the wait until self has been tested.
    QPointer<FilesetActions> self(this);
    const QString title = titleOf(revisionId);
    DialogOptions options;
    options.routeName = QStringLiteral("confirmUninstallation");
    options.component = QUrl(QStringLiteral("qrc:/Kiosk/ConfirmUninstallDialog.qml"));
    options.properties = {
        {QStringLiteral("home"), m_services.confirmationHome},
        {QStringLiteral("titleText"), withTitle(text(QT_TRANSLATE_NOOP("Kiosk", "Uninstall {title}")), title)},
        {QStringLiteral("questionText"),
         withTitle(text(QT_TRANSLATE_NOOP("Kiosk", "Are you sure you want to uninstall {title}?")), title)},
    };
    const QVariant answer = co_await showDialog(m_navigator, options);
    // An invalid QVariant converts to false, so a dialog that ends without an answer counts as a
    // refusal.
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
    // The title the user confirmed: the fileset may have left the catalogue
    // while the dialog was open.
    co_await sendFilesetRequest(revisionId, title, request);
}

// The card shows the request as sent, then as pending once the daemon took
// it, or returns to its former status with an error message.
QCoro::Task<> FilesetActions::sendFilesetRequest(qint64 revisionId, QString title, FilesetRequest request)
{
    // Title and request are parameters by value, so they live in the coroutine frame and stay
    // valid across the wait even if the caller is gone. The message pointers inside the request
    // refer to string literals, which last for the whole program.
    QPointer<FilesetActions> self(this);
    // Set before the request goes out, so that the card reacts to the press at once and not when
    // the server answers.
    m_catalogue.filesetModel()->setActionStatus(revisionId, request.sentStatus);
    try {
        switch (request.kind) {
        case FilesetRequest::Kind::install:
            co_await m_services.serverApi->installFileset(revisionId);
            break;
        case FilesetRequest::Kind::reinstall:
            co_await m_services.serverApi->reinstallFileset(revisionId);
            break;
        case FilesetRequest::Kind::uninstall:
            co_await m_services.serverApi->uninstallFileset(revisionId);
            break;
        }
    } catch (const ServerApiDeviceLockedException &) {
        // The first matching handler wins, so the locked device has to be caught ahead of the
        // general handlers. It is passed on as a signal and shows no snack bar here.
        if (self) {
            emit deviceLocked();
        }
        co_return;
    } catch (const ServerApiException &error) {
        if (!self) {
            co_return;
        }
        // The log keeps the fixed English text with the server's error, while the snack bar below
        // gets the translated message with the title.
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
    // This status stays in the model until the next setFilesets call, which drops the stored
    // action statuses and lets the card follow the fileset's own status again.
    m_catalogue.filesetModel()->setActionStatus(revisionId, request.acceptedStatus);
    m_snackBars.showSnackBar(text(request.acceptedMessage), SnackBarType::success);
}

// From the whole catalogue: the details page asks for filesets that a
// search or filter hides from the grid.
QString FilesetActions::titleOf(qint64 revisionId) const
{
    for (const FilesetModel &fileset : m_catalogue.allFilesets()) {
        if (fileset.filesetRevisionId == revisionId) {
            return fileset.title;
        }
    }
    // An unknown revision gives an empty title, and the messages are then built with nothing in
    // the placeholder's place.
    return {};
}

QString FilesetActions::text(const char *english) const
{
    return m_services.translate ? m_services.translate(english) : QString::fromUtf8(english);
}
