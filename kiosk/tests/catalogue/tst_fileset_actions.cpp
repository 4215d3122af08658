/*
 * Checks how a fileset's state is turned into what the user may do with it, and how a width is
 * turned into a number of grid columns. The functions under test are called directly, with no view
 * or model class between. A fileset's status first passes through deriveActionStatus, and the
 * result goes to filesetActionView for the main button and to getSplitActions for the drop-down.
 * The table tests come in pairs: Qt Test runs the function ending in _data first, then its partner
 * once for each row it added.
 */
#include "catalogue_fixtures.h"
#include "screens/desktop_home/catalogue/fileset_action_status.h"
#include "screens/desktop_home/catalogue/fileset_grid_columns.h"

#include <QtTest>

// What an action area shows for each status, its drop-down, and the grid's
// column table.
class TestFilesetActions : public QObject {
    Q_OBJECT

private slots:
    void actionStatusTable_data();
    void actionStatusTable();
    void updateAvailableCountsAsNotInstalled();
    void splitActions_data();
    void splitActions();
    void columnTable_data();
    void columnTable();
};

using Kind = FilesetActionView::Kind;

void TestFilesetActions::actionStatusTable_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("installability");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("secondStyle");

    // Enums travel through the table as int and are cast back in the test, so the columns need
    // only plain types.
    const int installable = int(FilesetInstallability::installable);
    const int mdm = int(FilesetInstallability::deviceRequiresMDMEnrolment);
    // A failed removal leaves the fileset in place, so it gets the same enabled Uninstall as an
    // installed one.
    QTest::newRow("installed") << int(FilesetStatus::installed) << installable << true << int(Kind::uninstall) << "Uninstall" << true << true;
    QTest::newRow("uninstallation error") << int(FilesetStatus::uninstallationError) << installable << true << int(Kind::uninstall) << "Uninstall" << true << true;
    // Both sent requests look alike: the label does not say which direction was asked for.
    QTest::newRow("install request sent") << int(FilesetStatus::installationRequestSent) << installable << true << int(Kind::requesting) << "Requesting..." << false << false;
    QTest::newRow("uninstall request sent") << int(FilesetStatus::uninstallationRequestSent) << installable << true << int(Kind::requesting) << "Requesting..." << false << false;
    // The two pending states differ in more than their label: a pending installation takes the
    // second style, a pending removal does not, and both are disabled.
    QTest::newRow("pending installation") << int(FilesetStatus::pendingInstallation) << installable << true << int(Kind::requested) << "Requested" << false << true;
    QTest::newRow("pending uninstallation") << int(FilesetStatus::pendingUninstallation) << installable << true << int(Kind::uninstalling) << "Uninstalling..." << false << false;
    QTest::newRow("not installed") << int(FilesetStatus::notInstalled) << installable << true << int(Kind::install) << "Install" << true << false;
    // Failures on the way to an installation lead back to an enabled Install, so the user can try
    // again.
    QTest::newRow("timeout") << int(FilesetStatus::timeout) << installable << true << int(Kind::install) << "Install" << true << false;
    QTest::newRow("app store error") << int(FilesetStatus::appStoreNotEnoughLicenses) << installable << true << int(Kind::install) << "Install" << true << false;
    // This row and the next differ only in the connected flag. With it the button is disabled and
    // takes the second style; without it Install stays enabled although the installability still
    // asks for enrolment.
    QTest::newRow("needs enrolment, connected") << int(FilesetStatus::notInstalled) << mdm << true << int(Kind::install) << "Install" << false << true;
    QTest::newRow("needs enrolment, not connected") << int(FilesetStatus::notInstalled) << mdm << false << int(Kind::install) << "Install" << true << false;
    QTest::newRow("uninitialized does not fail") << int(FilesetStatus::uninitialized) << installable << true << int(Kind::install) << "Install" << false << false;
}

void TestFilesetActions::actionStatusTable()
{
    QFETCH(int, status);
    QFETCH(int, installability);
    QFETCH(bool, connected);
    QFETCH(int, kind);
    QFETCH(QString, label);
    QFETCH(bool, enabled);
    QFETCH(bool, secondStyle);
    // The status goes into the model and is also passed on its own below, so the two sources
    // cannot disagree in this table.
    FilesetModel model = fileset(1, QStringLiteral("App"), FilesetStatus(status));
    model.installability = FilesetInstallability(installability);
    const FilesetActionView view = filesetActionView(FilesetStatus(status), model, connected);
    QCOMPARE(int(view.kind), kind);
    QCOMPARE(QString::fromUtf8(view.label), label);
    QCOMPARE(view.enabled, enabled);
    QCOMPARE(view.secondStyle, secondStyle);
}

void TestFilesetActions::updateAvailableCountsAsNotInstalled()
{
    FilesetModel model = fileset(1, QStringLiteral("App"), FilesetStatus::installed);
    QCOMPARE(deriveActionStatus(model), FilesetStatus::installed);
    // The stored status stays installed; only the flag changes, and the derived status must follow
    // it.
    model.updateAvailable = true;
    QCOMPARE(deriveActionStatus(model), FilesetStatus::notInstalled);
    QCOMPARE(filesetActionView(deriveActionStatus(model), model, true).kind, Kind::install);
    // The derived status is notInstalled here, yet Reinstall is offered, while a model that is
    // itself notInstalled gets no entry in the table below. The entries therefore depend on the
    // model too, not on the passed status alone.
    const QList<SplitActionEntry> entries = getSplitActions(model, deriveActionStatus(model), true);
    // Checked before first(), which must not be called on an empty list; a failed QCOMPARE leaves
    // the function.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().kind, SplitActionEntry::Kind::reinstall);
}

void TestFilesetActions::splitActions_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("isVpp");
    QTest::addColumn<QString>("storeUrl");
    QTest::addColumn<bool>("splitButton");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("installed offers reinstall") << int(FilesetStatus::installed) << false << "" << true << QStringList{"Reinstall"};
    QTest::newRow("split button off") << int(FilesetStatus::installed) << false << "" << false << QStringList{};
    QTest::newRow("install error offers reinstall") << int(FilesetStatus::installationError) << false << "" << true << QStringList{"Reinstall"};
    QTest::newRow("not installed offers nothing") << int(FilesetStatus::notInstalled) << false << "" << true << QStringList{};
    // For a purchased app the store link takes the place of Reinstall. Without an address, as in
    // the next row, the list is empty; it does not fall back to Reinstall.
    QTest::newRow("purchased app with store") << int(FilesetStatus::installed) << true << "https://store.example/app" << true << QStringList{"Go to App Store"};
    QTest::newRow("purchased app without store") << int(FilesetStatus::installed) << true << "" << true << QStringList{};
    QTest::newRow("uninstalling offers nothing") << int(FilesetStatus::pendingUninstallation) << false << "" << true << QStringList{};
}

void TestFilesetActions::splitActions()
{
    QFETCH(int, status);
    QFETCH(bool, isVpp);
    QFETCH(QString, storeUrl);
    QFETCH(bool, splitButton);
    QFETCH(QStringList, labels);
    FilesetModel model = fileset(1, QStringLiteral("App"), FilesetStatus(status));
    model.isVpp = isVpp;
    // An empty cell leaves the field unassigned, which is how the rows express an app without a
    // store address.
    if (!storeUrl.isEmpty()) {
        model.itunesStoreUrl = storeUrl;
    }
    // Comparing whole lists of labels checks their number and order as well as their wording.
    QStringList actual;
    for (const SplitActionEntry &entry : getSplitActions(model, FilesetStatus(status), splitButton)) {
        actual.append(QString::fromUtf8(entry.label));
    }
    QCOMPARE(actual, labels);
}

void TestFilesetActions::columnTable_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("maxWidth");
    // Infinity stands for no limit; QCOMPARE accepts two infinities of the same sign as equal.
    const qreal unlimited = std::numeric_limits<qreal>::infinity();
    // The widths sit on both sides of each step: 767 still gives one column and 768 already two,
    // so the lower bound belongs to the wider layout. The values need their decimal point, because
    // Qt Test rejects a cell whose type is not exactly the column's.
    QTest::newRow("767") << 767.0 << 1 << unlimited;
    QTest::newRow("768") << 768.0 << 2 << unlimited;
    QTest::newRow("1023") << 1023.0 << 2 << unlimited;
    QTest::newRow("1024") << 1024.0 << 3 << unlimited;
    QTest::newRow("1663") << 1663.0 << 3 << unlimited;
    QTest::newRow("1664") << 1664.0 << 4 << 1668.0;
}

void TestFilesetActions::columnTable()
{
    QFETCH(qreal, width);
    QFETCH(int, columns);
    QFETCH(qreal, maxWidth);
    QCOMPARE(filesetGridColumns(width).columns, columns);
    QCOMPARE(filesetGridColumns(width).maxWidth, maxWidth);
}

// Starts only a QCoreApplication, so tests added here cannot use windows, fonts or pixmaps. The
// moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFilesetActions)
#include "tst_fileset_actions.moc"
