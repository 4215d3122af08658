/*
 * Shows the outcome of a fileset's operation once and then clears its report flag. The decision
 * comes from decideFilesetReport; plain successes and failures become snack bars with a filled-in
 * text, the other errors a dialog whose properties are built from the problem texts. A dialog
 * accepted with a retry sends the installation again through the server API. The count of open
 * dialogs rises when one is opened and falls when it finishes.
 */
#include "screens/desktop_home/catalogue/fileset_status_reporter.h"

#include "diagnostics/logging/logging.h"
#include "navigation/dialog_handle.h"
#include "navigation/navigation.h"
#include "screens/desktop_home/catalogue/fileset_report.h"
#include "screens/desktop_home/catalogue/problem_messages.h"
#include "utils/message_template.h"
#include "zpcld/catalogue_store/icon_address.h"
#include "zpcld/link/server_api.h"
#include "zpcld/server_api_exception.h"

#include <QCoreApplication>

namespace {

// Offers the title under two placeholder names, so a translation may use {title} or {name}:
// "{title} successfully installed" with the title "Editor" gives "Editor successfully installed".
QString withTitle(const QString &text, const QString &title)
{
    return fillPlaceholders(text, {{QStringLiteral("title"), title}, {QStringLiteral("name"), title}});
}

// As withTitle, with the failure detail available both as {detail} and as {error}.
QString withTitleAndDetail(const QString &text, const QString &title, const QString &detail)
{
    return fillPlaceholders(text, {{QStringLiteral("title"), title},
                                   {QStringLiteral("name"), title},
                                   {QStringLiteral("detail"), detail},
                                   {QStringLiteral("error"), detail}});
}

// Runs detached, since the caller drops the task. The parameters are a pointer and a number by
// value because the coroutine outlives the call that started it; a reference to a local would
// dangle after the first suspension.
QCoro::Task<> sendRetry(ServerApi *api, qint64 revisionId)
{
    try {
        co_await api->installFileset(revisionId);
    } catch (const ServerApiException &error) {
        // Nobody awaits the task, so a server error has to end here; the user gets no message from
        // this place.
        logger().w(QStringLiteral("Retrying the installation failed: ") + error.text());
    }
}

} // namespace

// Chooses by the kind of icon data: image bytes go through the image provider's URL, text is
// accepted only if it is a web address. No icon or any other text gives an empty string.
QString filesetIconSource(const FilesetModelBase &fileset)
{
    if (!fileset.iconText) {
        return {};
    }
    if (fileset.iconIsImageData) {
        return receivedIconUrl(fileset.iconText->bytes());
    }
    const QString text = QString::fromUtf8(fileset.iconText->bytes());
    return isWebIconAddress(text) ? text : QString();
}

FilesetStatusReporter::FilesetStatusReporter(ServerApi &api, Navigator &navigator, SnackBarQueue &snackBars,
                                             Translate translate, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_navigator(&navigator)
    , m_snackBars(snackBars)
    , m_translate(std::move(translate))
{
}

// Decides the report anew from the fileset, so it must run before the report flag is cleared;
// afterwards the kind is none and the text empty.
QString FilesetStatusReporter::reportText(const FilesetModelBase &fileset, const Translate &translate)
{
    using Kind = FilesetReport::Kind;
    const FilesetReport report = decideFilesetReport(fileset);
    // Only the timeout detail is a catalogue text. Any other detail is the status's own error
    // string and is shown untranslated.
    const QString detail = report.detailIsTimeout ? translate(QT_TRANSLATE_NOOP("Kiosk", "Installation timeout expired"))
                                                  : report.detail;
    switch (report.kind) {
    case Kind::installed:
        return withTitle(translate(QT_TRANSLATE_NOOP("Kiosk", "{title} successfully installed")), fileset.title);
    case Kind::updateScheduled:
        return withTitle(translate(QT_TRANSLATE_NOOP("Kiosk", "{title} successfully scheduled for installation")),
                         fileset.title);
    case Kind::uninstalled:
        return withTitle(translate(QT_TRANSLATE_NOOP("Kiosk", "{title} successfully uninstalled")), fileset.title);
    case Kind::installationFailed:
        return withTitleAndDetail(translate(QT_TRANSLATE_NOOP("Kiosk", "Installation of {title} failed: {detail}. Please try again later or contact your Administrator")),
                                  fileset.title, detail);
    case Kind::uninstallationFailed:
        return withTitleAndDetail(translate(QT_TRANSLATE_NOOP("Kiosk", "Uninstallation of {title} failed: {detail}. Please try again later or contact your Administrator")),
                                  fileset.title, detail);
    // The dialog kinds and none have no message text; dialogs take theirs from
    // installationDialogProperties.
    default:
        return {};
    }
}

void FilesetStatusReporter::reportFilesetStatus(const FilesetModelBase &fileset)
{
    using Kind = FilesetReport::Kind;
    const FilesetReport report = decideFilesetReport(fileset);
    switch (report.kind) {
    case Kind::none:
        return;
    case Kind::installed:
    case Kind::updateScheduled:
    case Kind::uninstalled:
        m_snackBars.showSnackBar(reportText(fileset, m_translate), SnackBarType::success);
        break;
    case Kind::installationFailed:
    case Kind::uninstallationFailed:
        m_snackBars.showSnackBar(reportText(fileset, m_translate), SnackBarType::error);
        break;
    case Kind::installationFailedDialog:
        openDialog(fileset, false, report.offersRetryAction);
        break;
    case Kind::vppLicenseDialog:
        openDialog(fileset, true, false);
        break;
    }
    // Reached only for a kind other than none, which implies that installationStatus is not null.
    // Clearing comes last because reportText reads the flag again; with it cleared, a repeated
    // call returns at Kind::none.
    fileset.installationStatus->clearReportStatus();
}

void FilesetStatusReporter::openDialog(const FilesetModelBase &fileset, bool licenceDialog, bool retryAction)
{
    // The QPointer turns null when the navigator is destroyed, and then no dialog is opened or
    // counted.
    if (!m_navigator) {
        return;
    }
    DialogOptions options;
    options.routeName = licenceDialog ? QStringLiteral("vppLicenseNeededModal") : QStringLiteral("installationFailedModal");
    options.component = QUrl(licenceDialog ? QStringLiteral("qrc:/Kiosk/VppLicenseNeededModal.qml")
                                           : QStringLiteral("qrc:/Kiosk/InstallationFailedModal.qml"));
    options.properties = installationDialogProperties(fileset, m_translate);
    // Read before the count is raised: the first dialog sees 0 and darkens the screen, a second
    // one over it sees 1 and stays transparent.
    options.barrierTransparent = m_openDialogs > 0;
    QPointer<DialogHandle> dialog = ::openDialog(*m_navigator, options);
    ++m_openDialogs;
    const qint64 revisionId = fileset.filesetRevisionId;
    // The lambda keeps the revision id and not the fileset, whose reference is only good during
    // this call. With this as context object, the connection ends when the reporter is destroyed.
    connect(dialog, &DialogHandle::finished, this, [this, revisionId, retryAction](const QVariant &result) {
        --m_openDialogs;
        // The dialog's result counts as a retry only if it converts to true and the report offered
        // one, so a failed uninstallation never sends an installation.
        if (retryAction && result.toBool()) {
            sendRetry(&m_api, revisionId);
        }
    });
}

// Builds the map the dialog views read. The status must be one errorMessage knows, since its
// std::logic_error passes through here.
QVariantMap installationDialogProperties(const FilesetModelBase &fileset, const std::function<QString(const char *)> &translate)
{
    const std::optional<ErrorMessageTexts> texts = errorMessage(fileset);
    QVariantMap properties{
        {QStringLiteral("filesetTitle"), fileset.title},
        {QStringLiteral("iconSource"), filesetIconSource(fileset)},
        {QStringLiteral("showErrorLabel"), fileset.status() != FilesetStatus::installationError},
        {QStringLiteral("canRetry"), isRetryStatus(fileset)},
    };
    // For an uninstallation error or a timeout without a dependency problem there are no texts,
    // and the three message keys are absent from the map, not empty.
    if (texts) {
        properties.insert(QStringLiteral("messageTitle"), translate(texts->title));
        properties.insert(QStringLiteral("messageDescription"), translate(texts->description));
        properties.insert(QStringLiteral("messageNote"), texts->note ? translate(texts->note) : QString());
    }
    return properties;
}
