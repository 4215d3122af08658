/*
 * Checks which English source text the catalogue code picks for the state of a fileset, and how
 * that text reads in English, German or French. The functions under test hand back untranslated C
 * strings or take a translating function, so each row goes through the translator helper and one
 * comparison covers both the choice of text and its translation. Statuses and other enums travel
 * through the data tables as int and are cast back in the test function. The previous status
 * matters throughout: it tells a failed installation from a failed uninstallation when the current
 * status alone does not. Everything works on models built in memory, without a window or a daemon.
 */
#include "catalogue_fixtures.h"
#include "screens/desktop_home/catalogue/fileset_report.h"
#include "screens/desktop_home/catalogue/fileset_status_reporter.h"
#include "screens/desktop_home/catalogue/problem_messages.h"
#include "translate.h"

#include <QtTest>

// Problem texts, report decisions and the report messages in English,
// German and French.
class TestCatalogueMessages : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs a slot with the slot of the same name plus "_data" and runs the test once per
    // row of that table. Renaming one of the two without the other leaves the test without its
    // rows.
    void installationErrorMessage_data();
    void installationErrorMessage();
    void unexpectedStatusIsAnError();
    void errorMessageDialogs_data();
    void errorMessageDialogs();
    void retryStatus_data();
    void retryStatus();
    void reportDecision_data();
    void reportDecision();
    void reportTexts_data();
    void reportTexts();
};

namespace {

// Gives back a function bound to one language. The looked-up table is captured by value, because
// the local variable is gone by the time a test calls the returned function.
std::function<QString(const char *)> translator(const QString &language)
{
    auto translate = lookupTranslate(language);
    return [translate](const char *english) { return translate->text(english); };
}

} // namespace

void TestCatalogueMessages::installationErrorMessage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("previous"); // -1 none
    QTest::addColumn<int>("installability");
    QTest::addColumn<int>("uninstallability");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");

    const int inst = int(FilesetInstallability::installable);
    const int uninst = int(FilesetInstallability::uninstallable);
    const int dep = int(FilesetInstallability::dependencyIsNotInstallable);
    const int dependent = int(FilesetInstallability::dependentIsInstalled);
    // Both conditions hold here: the installation failed and a dependency cannot be installed. The
    // expected text names the dependency, so that reason must be tested before the general
    // "installation failed" text, which the French row below gets for the same status.
    QTest::newRow("dependency wins") << int(FilesetStatus::installationError) << -1 << dep << uninst << "en" << "Fileset has an uninstallable dependency";
    QTest::newRow("dependent") << int(FilesetStatus::uninstallationError) << -1 << inst << dependent << "de" << "Der abhängige Dateisatz ist noch installiert.";
    QTest::newRow("install failed fr") << int(FilesetStatus::installationError) << -1 << inst << uninst << "fr" << "Échec de l'installation";
    // A timeout does not say what timed out, so the previous status decides. Coming from installed
    // it was an uninstallation, and coming from notInstalled, as in the next row, it was an
    // installation.
    QTest::newRow("uninstall timeout") << int(FilesetStatus::timeout) << int(FilesetStatus::installed) << inst << uninst << "en" << "Uninstallation timeout expired";
    QTest::newRow("install timeout de") << int(FilesetStatus::timeout) << int(FilesetStatus::notInstalled) << inst << uninst << "de" << "Abbruch! Zeitüberschreitung bei der Installation.";
    QTest::newRow("licences") << int(FilesetStatus::appStoreNotEnoughLicenses) << -1 << inst << uninst << "en" << "Not enough licenses.";
    QTest::newRow("retired fr") << int(FilesetStatus::appStoreVppUserIsRetired) << -1 << inst << uninst << "fr" << "Compte VPP désactivé";
    QTest::newRow("invalid de") << int(FilesetStatus::invalid) << -1 << inst << uninst << "de" << "Ein unbekannter Fehler ist aufgetreten.";
}

void TestCatalogueMessages::installationErrorMessage()
{
    QFETCH(int, status);
    QFETCH(int, previous);
    QFETCH(int, installability);
    QFETCH(int, uninstallability);
    QFETCH(QString, language);
    QFETCH(QString, text);
    FilesetInstallationStatusModel model;
    model.status = FilesetStatus(status);
    // A row with -1 leaves previousStatus as the model constructs it. Casting -1 would instead
    // produce a value that is none of the statuses used in the table.
    if (previous >= 0) {
        model.previousStatus = FilesetStatus(previous);
    }
    // The leading "::" is needed because this test method has the same name as the free function.
    // Without it the call would resolve to the method, which takes no arguments.
    const char *english = ::installationErrorMessage(model, FilesetInstallability(installability),
                                                     FilesetInstallability(uninstallability));
    QCOMPARE(translator(language)(english), text);
}

// Asks for an error text for a fileset that is simply installed. That is a mistake of the caller,
// so the function must throw std::logic_error instead of returning some text. Passing std::nullopt
// twice leaves the status as the sole ground for the exception.
void TestCatalogueMessages::unexpectedStatusIsAnError()
{
    FilesetInstallationStatusModel model;
    model.status = FilesetStatus::installed;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ::installationErrorMessage(model, std::nullopt, std::nullopt));
}

void TestCatalogueMessages::errorMessageDialogs_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("installability");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("note");

    const int inst = int(FilesetInstallability::installable);
    // The same status has two outcomes in this table. With a dependency that cannot be installed
    // the dialog speaks of the license and names the dependency, while the next row, with an
    // installable fileset, gets the general installation problem. An empty last column means that
    // the dialog has no note.
    QTest::newRow("dependency") << int(FilesetStatus::installationError) << int(FilesetInstallability::dependencyIsNotInstallable) << "en"
                                << "We were unable to process your license for" << "Fileset has an uninstallable dependency. Please contact your admin." << "";
    QTest::newRow("install error de") << int(FilesetStatus::installationError) << inst << "de"
                                      << "Bei der Installation ist ein Problem aufgetreten" << "Bitte versuchen Sie es erneut oder wenden Sie sich an Ihren Administrator." << "";
    QTest::newRow("licences fr") << int(FilesetStatus::appStoreNotEnoughLicenses) << inst << "fr"
                                 << "Impossible de traiter la licence pour" << "Aucune licence disponible. Veuillez contacter votre administrateur." << "";
    QTest::newRow("no vpp user") << int(FilesetStatus::appStoreNoVppUser) << inst << "en"
                                 << "Organization invite needed" << "can be downloaded after you join the relevant organization." << "Ask your admin for an invite.";
    QTest::newRow("not associated de") << int(FilesetStatus::appStoreVppUserNotAssociated) << inst << "de"
                                       << "VPP-Lizenz erforderlich" << "kann heruntergeladen werden, nachdem Sie der entsprechenden Organisation beigetreten sind."
                                       << "Nach dem Beitritt kann es einige Zeit dauern, bis die Änderungen wirksam werden.";
}

void TestCatalogueMessages::errorMessageDialogs()
{
    QFETCH(int, status);
    QFETCH(int, installability);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, note);
    FilesetModel model = fileset(1, QStringLiteral("App"), FilesetStatus(status));
    model.installability = FilesetInstallability(installability);
    const std::optional<ErrorMessageTexts> texts = errorMessage(model);
    // Checked before the optional is used: a failing QVERIFY leaves the test function, so the
    // comparisons below never dereference an empty result.
    QVERIFY(texts);
    const auto tr = translator(language);
    QCOMPARE(tr(texts->title), title);
    QCOMPARE(tr(texts->description), description);
    // The note is a pointer that may be null, and a null one must not reach the translator. It
    // becomes a null QString here, which compares equal to the empty string of the data row.
    QCOMPARE(texts->note ? tr(texts->note) : QString(), note);
}

void TestCatalogueMessages::retryStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("installability");
    QTest::addColumn<bool>("retry");
    const int inst = int(FilesetInstallability::installable);
    // Repeating makes sense only where a second attempt can end differently. A plain installation
    // error gives true, but the last row has the same status together with a dependency that
    // cannot be installed and gives false.
    QTest::newRow("install error") << int(FilesetStatus::installationError) << inst << true;
    QTest::newRow("invalid") << int(FilesetStatus::invalid) << inst << true;
    QTest::newRow("fatal") << int(FilesetStatus::appStoreFatalError) << inst << true;
    QTest::newRow("licences") << int(FilesetStatus::appStoreNotEnoughLicenses) << inst << false;
    QTest::newRow("dependency") << int(FilesetStatus::installationError) << int(FilesetInstallability::dependencyIsNotInstallable) << false;
}

void TestCatalogueMessages::retryStatus()
{
    QFETCH(int, status);
    QFETCH(int, installability);
    QFETCH(bool, retry);
    FilesetModel model = fileset(1, QStringLiteral("App"), FilesetStatus(status));
    model.installability = FilesetInstallability(installability);
    // The model differs from the fixture's default in its status and installability alone, so
    // these two inputs account for the differences between the rows.
    QCOMPARE(isRetryStatus(model), retry);
}

void TestCatalogueMessages::reportDecision_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("retryAction");

    using K = FilesetReport::Kind;
    const int app = int(FilesetType::app);
    const int installed = int(FilesetStatus::installed);
    const int notInstalled = int(FilesetStatus::notInstalled);
    // This row and the next describe the same change from notInstalled to installed. They differ
    // only in the flag, which shows that without reportStatus nothing is reported, whatever the
    // statuses say.
    QTest::newRow("no flag") << false << installed << notInstalled << app << int(K::none) << false;
    QTest::newRow("installed") << true << installed << notInstalled << app << int(K::installed) << false;
    // Again the change from notInstalled to installed, but for a fileset of type update. The type
    // turns the kind from installed into updateScheduled.
    QTest::newRow("update scheduled") << true << installed << notInstalled << int(FilesetType::update) << int(K::updateScheduled) << false;
    QTest::newRow("uninstalled") << true << notInstalled << installed << app << int(K::uninstalled) << false;
    QTest::newRow("install error") << true << int(FilesetStatus::installationError) << notInstalled << app << int(K::installationFailed) << false;
    QTest::newRow("uninstall timeout") << true << int(FilesetStatus::timeout) << installed << app << int(K::uninstallationFailed) << false;
    // The report offers a retry here, although retryStatus_data expects isRetryStatus to be false
    // for the same status. The two answers are independent, so neither can stand in for the other.
    QTest::newRow("licences dialog") << true << int(FilesetStatus::appStoreNotEnoughLicenses) << notInstalled << app << int(K::installationFailedDialog) << true;
    // The kind stays installationFailedDialog even though the fileset was installed before. What
    // the previous status changes is the retry action, which is not offered after an
    // uninstallation.
    QTest::newRow("invalid after uninstall, no retry") << true << int(FilesetStatus::invalid) << installed << app << int(K::installationFailedDialog) << false;
    QTest::newRow("vpp dialog") << true << int(FilesetStatus::appStoreNoVppUser) << notInstalled << app << int(K::vppLicenseDialog) << false;
}

void TestCatalogueMessages::reportDecision()
{
    QFETCH(bool, flag);
    QFETCH(int, status);
    QFETCH(int, previous);
    QFETCH(int, type);
    QFETCH(int, kind);
    QFETCH(bool, retryAction);
    FilesetModel model = fileset(1, QStringLiteral("App"), FilesetStatus(status), std::nullopt, FilesetType(type));
    // Both fields belong to the installation status, which is reached without a check. The fixture
    // must therefore have created it, and it does so from the status passed above.
    model.installationStatus->previousStatus = FilesetStatus(previous);
    model.installationStatus->reportStatus = flag;
    const FilesetReport report = decideFilesetReport(model);
    QCOMPARE(int(report.kind), kind);
    QCOMPARE(report.offersRetryAction, retryAction);
}

void TestCatalogueMessages::reportTexts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("previous");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");

    const int installed = int(FilesetStatus::installed);
    const int notInstalled = int(FilesetStatus::notInstalled);
    const int failed = int(FilesetStatus::installationError);
    const int timeout = int(FilesetStatus::timeout);
    QTest::newRow("en installed") << "Tool" << installed << notInstalled << "" << "en" << "Tool successfully installed";
    QTest::newRow("de installed") << "Tool" << installed << notInstalled << "" << "de" << "Tool wurde erfolgreich installiert";
    QTest::newRow("fr uninstalled") << "Tool" << notInstalled << installed << "" << "fr" << "Tool a été désinstallé";
    // Shows where the parts go: the title "Tool" follows "Installation of", and the received error
    // "disk full" comes between the colon and the full stop.
    QTest::newRow("en failed") << "Tool" << failed << notInstalled << "disk full" << "en"
                               << "Installation of Tool failed: disk full. Please try again later or contact your Administrator";
    QTest::newRow("fr failed") << "Tool" << failed << notInstalled << "disk full" << "fr"
                               << "L'installation de Tool a échoué: disk full. Veuillez réessayer ou contacter votre administrateur";
    QTest::newRow("de uninstall timeout") << "Tool" << timeout << installed << "" << "de"
                                          << " Deinstallation von Tool fehlgeschlagen: Abbruch! Zeitüberschreitung bei der Installation.. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator";
    // Placeholders inside received texts stay as they are.
    QTest::newRow("en placeholders in title and error")
        << "Tool {detail} {name}" << failed << notInstalled << "disk {title} full" << "en"
        << "Installation of Tool {detail} {name} failed: disk {title} full. Please try again later or contact your Administrator";
    // The title itself consists of placeholder names. It must be put in and then not be searched
    // again, since a second pass over the result would replace "{title}" and "{name}" inside the
    // title and garble it.
    QTest::newRow("en placeholder in installed title") << "{title}{name}" << installed << notInstalled << "" << "en"
                                                       << "{title}{name} successfully installed";
}

void TestCatalogueMessages::reportTexts()
{
    QFETCH(QString, title);
    QFETCH(int, status);
    QFETCH(int, previous);
    QFETCH(QString, error);
    QFETCH(QString, language);
    QFETCH(QString, text);
    FilesetModel model = fileset(1, title, FilesetStatus(status));
    model.installationStatus->previousStatus = FilesetStatus(previous);
    // Set in every row, so that the text under test belongs to a change that is meant to be
    // reported. The case without the flag is covered by reportDecision.
    model.installationStatus->reportStatus = true;
    // A row without an error leaves the field as the fixture made it. Assigning an empty string
    // would be a different input: an error that is present but says nothing.
    if (!error.isEmpty()) {
        model.installationStatus->error = error;
    }
    // reportText is called on the class, so no reporter object and no snack bar queue are needed.
    // The translator is passed in as a plain function.
    QCOMPARE(FilesetStatusReporter::reportText(model, translator(language)), text);
}

// The guiless variant starts a QCoreApplication, which is enough for models and strings. The moc
// output is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCatalogueMessages)
#include "tst_catalogue_messages.moc"
