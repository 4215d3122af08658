/*
 * Replays histories of user requests and daemon statuses on a FilesetInstallationStatusModel and
 * checks the status, error and report flag it ends with. Daemon statuses go through
 * convert_types::filesetStatusMap before they reach the model, so the tables cover the mapping and
 * the model together. Further tests check what a request records about the time before it, which
 * statuses count as errors, and the mapping alone.
 */
#include "models/fileset_installation_status_model.h"
#include "zpcld/catalogue_store/convert_types.h"

#include <QtTest>

namespace {

using S = FilesetStatus;
using K = KioskFilesetStatus;

// One step of a fileset's history: a user request or a daemon status.
struct Step {
    // Only a daemon step uses status and error; for the other kinds play() ignores them, which is
    // why they have defaults.
    enum Kind { daemon, install, reinstall, uninstall, reset } kind;
    K status = K::invalid;
    QString error = {};
};

Step daemonSays(K status, QString error = {})
{
    return {Step::daemon, status, std::move(error)};
}

// Applies the steps in order to a model the caller owns, so a test can inspect it afterwards.
void play(FilesetInstallationStatusModel &model, const QList<Step> &steps)
{
    // A fixed time keeps the runs repeatable; all requests of one history carry the same moment.
    const QDateTime now(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC);
    for (const Step &step : steps) {
        switch (step.kind) {
        case Step::daemon:
            // An empty error text stands for no error and is passed as nullopt, so a history
            // cannot express an error that is present but empty.
            model.updateStatus(convert_types::filesetStatusMap(step.status),
                               step.error.isEmpty() ? std::nullopt : std::optional(step.error));
            break;
        case Step::install:
            model.requestInstallation(now);
            break;
        case Step::reinstall:
            model.requestReinstallation(now);
            break;
        case Step::uninstall:
            model.requestUninstallation(now);
            break;
        case Step::reset:
            model.resetPendingOperation();
            break;
        }
    }
}

} // namespace

// Lets QTest store the list as a table column. The macro has to stand at global scope, after Step
// is complete.
Q_DECLARE_METATYPE(QList<Step>)

class TestInstallationStatus : public QObject {
    Q_OBJECT

private slots:
    // Each row is a history and the state after its last step. The column reported is true in rows
    // where the last daemon status settles a user's request, and false where nothing was
    // requested, the request is still open or it was reset.
    void transitions_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QString>("error");

        const Step install{Step::install};
        const Step uninstall{Step::uninstall};
        const Step reset{Step::reset};
        QTest::newRow("first status is taken, never reported")
            << QList<Step>{daemonSays(K::installed)} << int(S::installed) << false << "";
        // No request made this status pending, so reset has no earlier status to go back to and
        // leaves it.
        QTest::newRow("first status pending stays on reset")
            << QList<Step>{daemonSays(K::installing), reset} << int(S::pendingInstallation) << false << "";
        QTest::newRow("install requested")
            << QList<Step>{daemonSays(K::notInstalled), install} << int(S::pendingInstallation) << false << "";
        // The daemon may repeat its old status before it acts on the request, so notInstalled must
        // not be read as the outcome.
        QTest::newRow("install, daemon still not installed")
            << QList<Step>{daemonSays(K::notInstalled), install, daemonSays(K::notInstalled)}
            << int(S::pendingInstallation) << false << "";
        QTest::newRow("install, waiting, downloading, installed")
            << QList<Step>{daemonSays(K::notInstalled), install, daemonSays(K::waitingForInstallation),
                           daemonSays(K::downloading), daemonSays(K::installed)}
            << int(S::installed) << true << "";
        QTest::newRow("install fails")
            << QList<Step>{daemonSays(K::notInstalled), install, daemonSays(K::installFailed, "disk full")}
            << int(S::installationError) << true << "disk full";
        // The store's own status is kept instead of being folded into installationError, and it
        // settles the request just the same.
        QTest::newRow("install ends in a store error")
            << QList<Step>{daemonSays(K::notInstalled), install, daemonSays(K::appStoreNoVppToken, "no token")}
            << int(S::appStoreNoVppToken) << true << "no token";
        // Starts and ends as installed, so the report flag is what shows that the request was
        // carried out.
        QTest::newRow("reinstall then installed")
            << QList<Step>{daemonSays(K::installed), Step{Step::reinstall}, daemonSays(K::reinstall),
                           daemonSays(K::installed)}
            << int(S::installed) << true << "";
        // The counterpart for removal: a repeated installed does not settle the request, and
        // uninstalling maps to the pending status itself.
        QTest::newRow("uninstall, daemon still installed")
            << QList<Step>{daemonSays(K::installed), uninstall, daemonSays(K::installed), daemonSays(K::uninstalling)}
            << int(S::pendingUninstallation) << false << "";
        QTest::newRow("uninstall then not installed")
            << QList<Step>{daemonSays(K::installed), uninstall, daemonSays(K::installed), daemonSays(K::notInstalled)}
            << int(S::notInstalled) << true << "";
        // Reset gives up the request and returns to the status from before it, without a report.
        QTest::newRow("connection cleaned up while installing")
            << QList<Step>{daemonSays(K::notInstalled), install, daemonSays(K::downloading), reset}
            << int(S::notInstalled) << false << "";
        QTest::newRow("connection cleaned up while uninstalling")
            << QList<Step>{daemonSays(K::installed), uninstall, reset} << int(S::installed) << false << "";
        // A pending status is taken from the daemon as the very first one, but not later on when
        // the user asked for nothing.
        QTest::newRow("no request: daemon installing is ignored")
            << QList<Step>{daemonSays(K::notInstalled), daemonSays(K::installing)} << int(S::notInstalled) << false
            << "";
        QTest::newRow("no request: another status is taken unreported")
            << QList<Step>{daemonSays(K::notInstalled), daemonSays(K::installed)} << int(S::installed) << false << "";
        // The error text is kept although nothing is reported.
        QTest::newRow("no request: an error status is taken unreported")
            << QList<Step>{daemonSays(K::notInstalled), daemonSays(K::installFailed, "x")}
            << int(S::installationError) << false << "x";
        // An associated licence does not mean that the program is there, so it replaces even an
        // earlier installed.
        QTest::newRow("licence associated while not pending reads not installed")
            << QList<Step>{daemonSays(K::installed), daemonSays(K::appStoreLicenseAssociated)} << int(S::notInstalled)
            << false << "";
        QTest::newRow("unknown daemon status is the error invalid")
            << QList<Step>{daemonSays(K::installed), daemonSays(K::invalid)} << int(S::invalid) << false << "";
        // The second request starts from an error, and neither the old error nor its text may
        // survive the success.
        QTest::newRow("installed after an error clears the error")
            << QList<Step>{daemonSays(K::notInstalled), install, daemonSays(K::installFailed, "e"), install,
                           daemonSays(K::installed)}
            << int(S::installed) << true << "";
    }

    void transitions()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(int, status);
        QFETCH(bool, reported);
        QFETCH(QString, error);
        FilesetInstallationStatusModel model;
        play(model, steps);
        QCOMPARE(int(model.status), status);
        QCOMPARE(model.reportStatus, reported);
        // A missing error compares equal to the empty text in the table.
        QCOMPARE(model.error.value_or(QString()), error);
        // A settled status must not keep a start time. For open requests the time is checked in
        // requestsRecordTheirPreviousStatus.
        if (status != int(S::pendingInstallation) && status != int(S::pendingUninstallation)) {
            QVERIFY(!model.pendingSince);
        }
    }

    // The previous status follows from the kind of request and not from the status held:
    // installing out of installationError records notInstalled, and uninstalling out of
    // pendingInstallation records installed. A reset therefore does not bring back an error or a
    // pending status.
    void requestsRecordTheirPreviousStatus()
    {
        FilesetInstallationStatusModel model;
        model.updateStatus(S::installationError, QStringLiteral("old"));
        const QDateTime now(QDate(2025, 2, 3), QTime(4, 5), Qt::UTC);
        model.requestInstallation(now);
        QCOMPARE(model.pendingSince, std::optional(now));
        QCOMPARE(model.previousStatus, std::optional(S::notInstalled));
        // The request drops the error of the earlier attempt at once, without waiting for the
        // daemon.
        QVERIFY(!model.error);
        model.requestUninstallation(now);
        QCOMPARE(model.previousStatus, std::optional(S::installed));
        QCOMPARE(model.status, S::pendingUninstallation);
    }

    // In the column previous, -1 stands for no previous status.
    void errorKinds_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("previous");
        QTest::addColumn<bool>("isError");
        QTest::addColumn<bool>("isInstallError");
        QTest::newRow("installationError") << int(S::installationError) << -1 << true << true;
        QTest::newRow("uninstallationError") << int(S::uninstallationError) << -1 << true << false;
        // A timeout does not say what timed out; the previous status does. Coming from
        // notInstalled it was an installation, coming from installed a removal.
        QTest::newRow("timeout after install") << int(S::timeout) << int(S::notInstalled) << true << true;
        QTest::newRow("timeout after uninstall") << int(S::timeout) << int(S::installed) << true << false;
        QTest::newRow("mdmEnrollmentMissing") << int(S::mdmEnrollmentMissing) << -1 << true << true;
        QTest::newRow("installed") << int(S::installed) << -1 << false << false;
    }

    void errorKinds()
    {
        QFETCH(int, status);
        QFETCH(int, previous);
        QFETCH(bool, isError);
        QFETCH(bool, isInstallError);
        FilesetInstallationStatusModel model;
        // Set directly, because the classification depends on these fields and not on how the
        // model reached them.
        model.status = S(status);
        if (previous >= 0) {
            model.previousStatus = S(previous);
        }
        QCOMPARE(model.isError(), isError);
        QCOMPARE(model.isInstallError(), isInstallError);
    }

    void statusMapCoversEveryDaemonStatus()
    {
        QCOMPARE(convert_types::filesetStatusMap(K::appStoreVppUserRetired), S::appStoreVppUserIsRetired);
        QCOMPARE(convert_types::filesetStatusMap(K::mdmOsUpdatePreparing), S::pendingInstallation);
        QCOMPARE(convert_types::filesetStatusMap(K::appStoreInstalled), S::installed);
        QCOMPARE(convert_types::filesetStatusMap(K::uninstalling), S::pendingUninstallation);
        // Counts the daemon statuses in the table that read as a pending installation. Giving
        // another daemon status this meaning, or taking it from one, changes the sum and calls for
        // a new number below.
        int pending = 0;
        for (const auto &[text, status] : kioskFilesetStatusTable()) {
            pending += convert_types::filesetStatusMap(status) == S::pendingInstallation ? 1 : 0;
        }
        QCOMPARE(pending, 8);
    }
};

// Models and mapping need no window system, so the guiless main is enough.
QTEST_GUILESS_MAIN(TestInstallationStatus)
#include "tst_installation_status.moc"
