/*
 * Drives the home screen's state object against a simulated daemon and checks what reaches the
 * grid, the sidebar, the navigator, the messages and the tray. The usual path is to build a
 * fixture, wait until its four filesets are listed, change the simulator's state, push that state
 * and wait for the home screen to follow. Answers arrive through the event loop, so expected
 * results are awaited with the QTRY macros, while a plain comparison right after a call shows that
 * the effect is immediate. Something that must not happen is checked after a short wait that gives
 * it time to show. Every test builds its own objects, so no state passes from one test to the
 * next.
 */
#include "home_fixture.h"
#include "support/refusing_server_api.h"

#include "navigation/dialog_handle.h"
#include "screens/screen_services.h"
#include "support/log_capture.h"

// Session hooks whose every invitation check fails with a daemon error.
class FailingInvitationChecks : public HomeSessionHooks {
public:
    // Rises with each call and is never reset, so waiting for three shows that the timer kept
    // running after the earlier failures.
    int checks = 0;
    // One entry per call, in call order: first() belongs to the check at start-up and last() to
    // the latest one.
    QList<bool> showWhenHidden;

    void checkForInvitations(CancelTokenPtr, bool whenHidden,
                             std::function<void(const QString &)> onFetchFailed) override
    {
        ++checks;
        showWhenHidden.append(whenHidden);
        // The failure is reported before this call returns, so the home screen has to cope with
        // the callback running inside its own request.
        onFetchFailed(QStringLiteral("Timeout"));
    }
};

// Session hooks that record the restart modal opening; the user closes it
// by clearing `shown`.
class RestartModalRecorder : public HomeSessionHooks {
public:
    // Counts openings over the whole test, so a modal that comes back takes it from 1 to 2.
    int opened = 0;
    bool shown = false;

    void openRestartModal(const RebootStatus &) override
    {
        ++opened;
        // Set here so that the checks that follow find the modal open until the test clears the
        // flag.
        shown = true;
    }
    bool isRestartModalShown() const override { return shown; }
};

// The home screen's state against the simulated daemon.
class TestDesktopHomeState : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
    // is not run as a test: it fills the table for the slot of the same name, which then runs once
    // per row.
    void listAppearsSortedWithTree();
    void filtersNarrowTheList();
    void refreshClearsVanishedFilters();
    void smallChangeUpdatesOneRowOnly();
    void smallChangeReadsOneFilesetAndNoIcon();
    void pushesThatComeTogetherAreFetchedOnce();
    void installGoesThroughRequestedToInstalled();
    void uninstallAsksFirst();
    void actionOnAFilesetTheGridHidesNamesIt();
    void failedInstallShowsErrorMessage();
    void uninstallConfirmedWhileTheLinkIsDownFails();
    void refusedRequestFallsBack_data();
    void refusedRequestFallsBack();
    void filesetGoneWhileTheConfirmationIsOpenIsNamed();
    void closingAPageRefetchesClosingADialogDoesNot();
    void appStoreErrorOpensDialog_data();
    void appStoreErrorOpensDialog();
    void lockedAndMissingModalsFollowFetches();
    void actionWhileNotConnectedOpensConnectionDialog();
    void trayFollowsEnrolmentFilesetsAndLock_data();
    void trayFollowsEnrolmentFilesetsAndLock();
    void restartModalComesBackOnceTheDeadlinePasses();
    void enrolmentIsReadAlikeEverywhere_data();
    void enrolmentIsReadAlikeEverywhere();
    void failedInvitationCheckIsLoggedAndTimerGoesOn_data();
    void failedInvitationCheckIsLoggedAndTimerGoesOn();
    void unreadableRecordKeepsTheGrid();
    void undecodableStatesShowTheFailurePanel();
    void linkOpensItsPage_data();
    void linkOpensItsPage();
    void linkToANestedCategoryOpensItsParents();
    void linkBeforeTheCatalogueWaitsForIt();
    void linkClosesPagesButNotDialogs();
};

void TestDesktopHomeState::listAppearsSortedWithTree()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    // Zeta, the one update, stands ahead of the others, which sort without regard to case: by
    // character code "beta" would come after "Gamma++".
    QCOMPARE(f.titles(), (QStringList{"Zeta", "Alpha", "beta", "Gamma++"}));
    QVERIFY(!f.home.loading());
    const FilesetCategories &tree = *f.home.categoriesTree();
    // Trimmed from the sorted list: Zeta (Tools) comes first.
    QCOMPARE(tree.usedCategories.keys(), (QList<qint64>{2, 11, 1}));
    // Category 11 (Documents) lies beneath Office (1), so it counts as used but is not a root. The
    // roots keep the order in which the sorted list first needs them, not that of their ids.
    QCOMPARE(tree.rootCategories.keys(), (QList<qint64>{2, 1}));
    // Sidebar rows: All Categories, Office, Tools (collapsed).
    CategoryListModel &rows = *f.home.categoryModel();
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rows.data(rows.index(0), CategoryListModel::SelectedRole).toBool(), true);
    // toggle() takes a row, not a category id. Row 1 is Office; opening it puts its one child in
    // row 2 and moves Tools down to row 3.
    rows.toggle(1);
    QCOMPARE(rows.rowCount(), 4);
    QCOMPARE(rows.data(rows.index(2), CategoryListModel::NameRole).toString(), QStringLiteral("Documents"));
    QCOMPARE(rows.data(rows.index(2), CategoryListModel::IndentRole).toInt(), 24);
    QVERIFY(f.trayVisibility.contains(true));
}

void TestDesktopHomeState::filtersNarrowTheList()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    CategoryListModel &rows = *f.home.categoryModel();

    // Rows shift as parents open and close, so the row is looked up from the category id each
    // time. Selecting Office also brings in beta, which sits in its child category.
    rows.select(rows.rowOfCategory(1)); // Office and its subtree
    QCOMPARE(f.titles(), (QStringList{"beta", "Gamma++"}));
    QCOMPARE(rows.data(rows.index(0), CategoryListModel::SelectedRole).toBool(), false);
    QCOMPARE(rows.data(rows.index(rows.rowOfCategory(1)), CategoryListModel::SelectedRole).toBool(), true);
    // Row 0 is All Categories, so selecting it lifts the category filter. Each filter here is
    // lifted before the next one is set, because filters combine: Office together with Updates
    // would leave nothing.
    rows.select(0);
    QCOMPARE(f.home.itemCount(), 4);

    // Types: All Types, Apps, Updates.
    QCOMPARE(f.home.typeOptions().size(), 3);
    // The argument is an index into typeOptions(), so 2 is Updates and 0 takes the filter away
    // again.
    f.home.setTypeFilter(2);
    QCOMPARE(f.titles(), QStringList{"Zeta"});
    QCOMPARE(f.home.typeIndex(), 2);
    f.home.setTypeFilter(0);

    // Status 1 keeps the installed filesets and 2 those not installed: one and three, which add up
    // to the four in the catalogue.
    f.home.setStatusFilter(1);
    QCOMPARE(f.titles(), QStringList{"beta"});
    f.home.setStatusFilter(2);
    QCOMPARE(f.home.itemCount(), 3);
    f.home.setStatusFilter(0);

    f.home.searchTextEdited(QStringLiteral("a"));
    f.home.searchTextEdited(QStringLiteral("a+"));
    // The match ignores case and takes the plus signs literally: "A++" finds the end of "Gamma++".
    // Read as a regular expression it would match every title here, as all four contain an "a".
    f.home.searchTextEdited(QStringLiteral("A++"));
    QCOMPARE(f.home.itemCount(), 4); // not before the debounce
    QTRY_COMPARE(f.titles(), QStringList{"Gamma++"});
    QVERIFY(f.home.searchNotEmpty());
    // Clearing skips the debounce: the next line expects the full list without running the event
    // loop.
    f.home.clearSearch();
    QCOMPARE(f.home.itemCount(), 4);
    QVERIFY(!f.home.searchNotEmpty());
}

void TestDesktopHomeState::refreshClearsVanishedFilters()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    CategoryListModel &rows = *f.home.categoryModel();
    rows.select(rows.rowOfCategory(1));
    f.home.setTypeFilter(2);  // Updates
    f.home.setStatusFilter(2); // Not Installed
    // The three filters must all hold. Office has beta and Gamma++, Updates has only Zeta, so no
    // fileset passes.
    QCOMPARE(f.home.itemCount(), 0);

    // The update and every Office fileset disappear.
    f.link.sim.removeFileset(3);
    f.link.sim.removeFileset(1);
    f.link.sim.removeFileset(4);
    // A fetch of the earlier state may still finish first: wait for the reset itself.
    f.link.sim.pushControllerState();
    QTRY_VERIFY(!f.home.filters().typeFilter.value());
    QTRY_VERIFY(!f.home.filters().categoryFilter.value());
    // The status filter outlives the reset, and Alpha, which is not installed, passes it. Dropping
    // all filters at once would give the same list but fail here.
    QCOMPARE(f.home.filters().statusFilter.value(), std::optional(FilterStatus::notInstalled));
    QCOMPARE(f.titles(), QStringList{"Alpha"});
}

void TestDesktopHomeState::smallChangeUpdatesOneRowOnly()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    // The spies are attached after the first load, so the filling of the models is not counted.
    QSignalSpy sidebarResets(f.home.categoryModel(), &QAbstractItemModel::modelReset);
    QSignalSpy filterBar(&f.home, &DesktopHomeScreenState::filtersChanged);
    QSignalSpy rowsChanged(f.home.filesetModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy rowsInserted(f.home.filesetModel(), &QAbstractItemModel::rowsInserted);

    f.link.sim.setFilesetStatus(2, QStringLiteral("INSTALLED"));
    f.link.sim.pushControllerState();
    // Fileset 2 offered "install" before, so the changed action shows that the new state has
    // reached the grid. Only then do the spy counts below mean anything.
    QTRY_COMPARE(f.actionKind(2), QStringLiteral("uninstall"));
    QCOMPARE(sidebarResets.size(), 0);
    QCOMPARE(filterBar.size(), 0);
    QCOMPARE(rowsInserted.size(), 0);
    QCOMPARE(rowsChanged.size(), 1);
    // Arguments 0 and 1 of dataChanged are the first and last changed index. Both lying on the row
    // of fileset 2 proves that the range covers that row alone.
    const int row = f.home.filesetModel()->rowOf(2);
    QCOMPARE(rowsChanged.first().at(0).toModelIndex().row(), row);
    QCOMPARE(rowsChanged.first().at(1).toModelIndex().row(), row);

    // A renamed category changes the sidebar.
    QJsonArray categories = f.link.sim.state().value("categoryResponse").toObject().value("categories").toArray();
    QJsonObject first = categories.at(0).toObject();
    first.insert("name", first.value("name").toString() + " (renamed)");
    // The JSON values read above are copies, so the renamed object has to be put back into the
    // array, and the array handed to the simulator, before the push can carry the new name.
    categories.replace(0, first);
    f.link.sim.setCategories(categories);
    f.link.sim.pushControllerState();
    QTRY_COMPARE(sidebarResets.size(), 1);
    QCOMPARE(filterBar.size(), 0);
}

// Twenty filesets make the cost visible: after one status change only one of them may be read and
// converted again, and no icon may be decoded.
void TestDesktopHomeState::smallChangeReadsOneFilesetAndNoIcon()
{
    QJsonArray filesets;
    for (int id = 1; id <= 20; ++id) {
        // The number is padded to two digits, so 7 gives "Fileset 07" and the titles sort as text
        // in the same order as the ids.
        QJsonObject fileset = HomeFixture::filesetWith(id, QStringLiteral("NOT_INSTALLED"),
                                                       QStringLiteral("Fileset %1").arg(id, 2, 10, QLatin1Char('0')), 2);
        QJsonObject info = fileset.value(QStringLiteral("kioskInfo")).toObject();
        // Each picture has its own bytes, so no two filesets have the same icon text and the first
        // load must decode exactly 20.
        const QByteArray picture = "picture of fileset " + QByteArray::number(id);
        info.insert(QStringLiteral("iconData"), QString::fromLatin1(picture.toBase64()));
        fileset.insert(QStringLiteral("kioskInfo"), info);
        filesets.append(fileset);
    }
    HomeFixture f(stateJson(filesets));
    QTRY_COMPARE(f.home.itemCount(), 20);
    QCOMPARE(f.link.api->iconDecodeCount(), 20);
    QSignalSpy rowsChanged(f.home.filesetModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy rowsInserted(f.home.filesetModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy rowsMoved(f.home.filesetModel(), &QAbstractItemModel::rowsMoved);
    QSignalSpy fetched(&f.home, &DesktopHomeScreenState::fetchFinished);
    // Taken before the change, because the counter runs on from the first load. The test then asks
    // for one conversion more, not for a fixed total.
    const int conversions = f.link.api->filesetConversionCount();

    f.link.sim.setFilesetStatus(7, QStringLiteral("INSTALLED"));
    f.link.sim.pushControllerState();
    QTRY_COMPARE(f.actionKind(7), QStringLiteral("uninstall"));
    // The counters below are read only after a fetch has ended.
    QTRY_VERIFY(!fetched.isEmpty());
    // One of the twenty filesets was read from the last state; the other 19 had not changed.
    QCOMPARE(f.link.api->filesetsReadLastState(), 1);
    QCOMPARE(f.link.api->iconDecodeCount(), 20);
    QCOMPARE(f.link.api->filesetConversionCount(), conversions + 1);
    QCOMPARE(rowsInserted.size(), 0);
    // A changed status must not move the row either, so a view keeps its place in the list.
    QCOMPARE(rowsMoved.size(), 0);
    QCOMPARE(rowsChanged.size(), 1);
    const int row = f.home.filesetModel()->rowOf(7);
    QCOMPARE(rowsChanged.first().at(0).toModelIndex().row(), row);
    QCOMPARE(rowsChanged.first().at(1).toModelIndex().row(), row);
}

// The catalogue is rebuilt after the push's own handling, once for the
// states handled in one turn of the event loop.
//
// The first fetch waits for the daemon's state and shows that it is loading;
// a fetch that ends within its turn (the state at hand) leaves the grid
// shown, as no frame is drawn in between.
void TestDesktopHomeState::pushesThatComeTogetherAreFetchedOnce()
{
    HomeFixture f;
    QList<bool> loadingShown;
    QObject::connect(&f.home, &DesktopHomeScreenState::loadingChanged, &f.home,
                     [&] { loadingShown.append(f.home.loading()); });
    // Loading has not begun yet, so the connection above sees both changes: to true when the wait
    // for the daemon starts and to false when the grid is filled.
    QVERIFY(!f.home.loading());
    QTRY_COMPARE(f.home.itemCount(), 4);
    QTRY_COMPARE(loadingShown, (QList<bool>{true, false}));

    QSignalSpy fetched(&f.home, &DesktopHomeScreenState::fetchFinished);
    // The signal is emitted directly, without going over the simulated link, so that both updates
    // are certain to fall in the same turn of the event loop.
    emit f.link.api->onUpdate(ServerUpdate::appList);
    emit f.link.api->onUpdate(ServerUpdate::appList);
    // Nothing may be fetched inside the emit itself. The fetch is put off to a later turn, which
    // is what lets two updates share it.
    QCOMPARE(fetched.size(), 0);
    QTRY_COMPARE(fetched.size(), 1);
    // Ten more turns give a second queued fetch the chance to show itself before the count is
    // checked again.
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    QCOMPARE(fetched.size(), 1);
    // Still the two changes of the first load: the later fetch had its state at hand and did not
    // report loading.
    QCOMPARE(loadingShown.size(), 2);
    QCOMPARE(f.home.itemCount(), 4);
}

void TestDesktopHomeState::installGoesThroughRequestedToInstalled()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    // The script has to be in place before the request. After the install request for fileset 2,
    // the simulator steps through these entries, first INSTALLING and then INSTALLED.
    f.link.sim.setFilesetProgression(2, QStringLiteral("install"),
                                     QJsonArray{QJsonObject{{"delayMs", 40}, {"status", "INSTALLING"}},
                                                QJsonObject{{"delayMs", 40}, {"status", "INSTALLED"}}});
    f.home.install(2);
    // The event loop has not run since install() was called, so the card changes within that call
    // and not on the daemon's answer.
    QCOMPARE(f.actionKind(2), QStringLiteral("requesting"));
    QTRY_VERIFY(f.messages.contains(QStringLiteral("Installation successfully requested")));
    QTRY_COMPARE(f.actionKind(2), QStringLiteral("uninstall"));
    QTRY_VERIFY(f.messages.contains(QStringLiteral("Alpha successfully installed")));
    QCOMPARE(f.link.sim.receivedOfType(QStringLiteral("installReq")).size(), 1);
    // Further fetches do not report again.
    QSignalSpy fetched(&f.home, &DesktopHomeScreenState::fetchFinished);
    // This push carries the same INSTALLED state again. The message belongs to the change from one
    // state to the other, so seeing the end state once more must not repeat it.
    f.link.sim.pushControllerState();
    QVERIFY(fetched.wait());
    QTest::qWait(50);
    QCOMPARE(f.messages.count(QStringLiteral("Alpha successfully installed")), 1);
}

void TestDesktopHomeState::uninstallAsksFirst()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    f.home.uninstall(1);
    QCOMPARE(f.topRoute(), QStringLiteral("confirmUninstallation"));
    QCOMPARE(f.topProperties().value("titleText").toString(), QStringLiteral("Uninstall beta"));
    // Closing with false is the user's refusal. A depth of 1 means that only the home route is
    // left.
    f.topDialog()->close(false);
    QCOMPARE(f.navigator.depth(), 1);
    // Gives a request that was sent by mistake time to reach the simulator, so that the empty list
    // below means something.
    QTest::qWait(30);
    QVERIFY(f.link.sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());

    // Asking again after a refusal must work like the first time, and the single request counted
    // below stems from this second round alone.
    f.home.uninstall(1);
    f.topDialog()->close(true);
    QTRY_COMPARE(f.link.sim.receivedOfType(QStringLiteral("uninstallReq")).size(), 1);
    QTRY_VERIFY(f.messages.contains(QStringLiteral("Uninstallation successfully requested")));
}

// The details page, opened by a link or before a filter hid its fileset,
// acts through the home screen.
void TestDesktopHomeState::actionOnAFilesetTheGridHidesNamesIt()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    CategoryListModel &rows = *f.home.categoryModel();
    // With Tools selected the grid has no row for beta (1) or Gamma++ (4), so a title taken from
    // the visible rows could not be found for either.
    rows.select(rows.rowOfCategory(2)); // Tools: Alpha and Zeta, not beta
    QVERIFY(!f.titles().contains(QStringLiteral("beta")));

    f.home.uninstall(1);
    QCOMPARE(f.topRoute(), QStringLiteral("confirmUninstallation"));
    QCOMPARE(f.topProperties().value("titleText").toString(), QStringLiteral("Uninstall beta"));
    f.topDialog()->close(false);

    f.link.sim.setFilesetProgression(
        4, QStringLiteral("install"),
        QJsonArray{QJsonObject{{"delayMs", 30}, {"status", "INSTALL_FAILED"}, {"errorMessage", "disk full"}}});
    f.home.install(4);
    // The title is needed here when the failure comes in, well after install() returned, and it
    // has to be found although the fileset is still hidden.
    QTRY_VERIFY(f.messages.contains(QStringLiteral(
        "Installation of Gamma++ failed: disk full. Please try again later or contact your Administrator")));
}

void TestDesktopHomeState::failedInstallShowsErrorMessage()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    f.link.sim.setFilesetProgression(
        2, QStringLiteral("install"),
        QJsonArray{QJsonObject{{"delayMs", 30}, {"status", "INSTALL_FAILED"}, {"errorMessage", "disk full"}}});
    f.home.install(2);
    // The daemon's errorMessage goes between the title and the fixed advice. Where a request fails
    // without such a text, as in refusedRequestFallsBack, the sentence ends right after "failed".
    QTRY_VERIFY(f.messages.contains(QStringLiteral(
        "Installation of Alpha failed: disk full. Please try again later or contact your Administrator")));
}

// The link went down while the confirmation was open: the request cannot be
// sent, so the card goes back and the user is told, not "successfully requested".
void TestDesktopHomeState::uninstallConfirmedWhileTheLinkIsDownFails()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    f.home.uninstall(1);
    QCOMPARE(f.topRoute(), QStringLiteral("confirmUninstallation"));
    f.link.fastUserSwitch.call(QStringLiteral("deactivate"));
    // The link goes down asynchronously. Confirming before the socket is closed could still send
    // the request, and the test would then check the wrong case.
    QTRY_VERIFY(!f.link.api->socketConnected());
    // Forgets what arrived earlier, so the check for uninstallReq below covers only what follows
    // the confirmation.
    f.link.sim.clearReceived();
    f.topDialog()->close(true);
    QTRY_VERIFY(f.messages.contains(QStringLiteral(
        "Uninstallation of beta failed. Please try again later or contact your Administrator")));
    QVERIFY(!f.messages.contains(QStringLiteral("Uninstallation successfully requested")));
    // beta is still installed, so its card must offer "uninstall" again and not stay at
    // "requesting".
    QCOMPARE(f.actionKind(1), QStringLiteral("uninstall"));
    QVERIFY(f.link.sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());
}

// The daemon link refuses the request: the card goes back to the action it
// offered and the failure names the fileset; a device found locked opens
// the locked modal instead, and the card shows the request as sent until
// the next catalogue.
void TestDesktopHomeState::refusedRequestFallsBack_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kindAfter");
    QTest::addColumn<QString>("routeAfter");
    const QString home = QStringLiteral("/");
    QTest::newRow("install") << "install" << qint64(2) << false
                             << "Installation of Alpha failed. Please try again later or contact your Administrator"
                             << "install" << home;
    // A reinstall is worded as an installation in the message, yet the card falls back to
    // "uninstall", the main action of an installed fileset.
    QTest::newRow("reinstall") << "reinstall" << qint64(1) << false
                               << "Installation of beta failed. Please try again later or contact your Administrator"
                               << "uninstall" << home;
    QTest::newRow("uninstall") << "uninstall" << qint64(1) << false
                               << "Uninstallation of beta failed. Please try again later or contact your Administrator"
                               << "uninstall" << home;
    // An empty message stands for no message at all: the test then expects the list of messages to
    // stay empty, as the modal tells the user instead.
    QTest::newRow("install, device locked") << "install" << qint64(2) << true << QString() << "requesting"
                                            << lockedDeviceModalRoute;
    QTest::newRow("uninstall, device locked") << "uninstall" << qint64(1) << true << QString() << "requesting"
                                              << lockedDeviceModalRoute;
}

void TestDesktopHomeState::refusedRequestFallsBack()
{
    QFETCH(QString, action);
    QFETCH(qint64, id);
    QFETCH(bool, locked);
    QFETCH(QString, message);
    QFETCH(QString, kindAfter);
    QFETCH(QString, routeAfter);
    std::unique_ptr<RefusingServerApi> refusing;
    // The third argument may change the services before the home screen gets them; here it puts
    // the refusing API in front of the real one. `refusing` is declared before the fixture and so
    // destroyed after it, which keeps the raw pointer in the services valid for as long as the
    // home screen can use it.
    HomeFixture f(HomeFixture::catalogue(), nullptr, [&refusing](DesktopHomeScreenState::Services &services) {
        refusing = std::make_unique<RefusingServerApi>(*services.serverApi);
        services.serverApi = refusing.get();
    });
    QTRY_COMPARE(f.home.itemCount(), 4);
    if (locked) {
        // The type of the exception decides the outcome: this one leads to the locked modal, the
        // plain ServerApiException below to a failure message.
        refusing->refusal = [] { throw ServerApiDeviceLockedException(); };
    } else {
        refusing->refusal = [] { throw ServerApiException(QStringLiteral("refused")); };
    }

    if (action == QStringLiteral("install")) {
        f.home.install(id);
    } else if (action == QStringLiteral("reinstall")) {
        // Reinstall is not the card's main action, so it goes through splitAction() with the name
        // of the action.
        f.home.splitAction(id, QStringLiteral("reinstall"));
    } else {
        f.home.uninstall(id);
        // Only uninstalling asks first, so the request goes out when the dialog is confirmed.
        f.topDialog()->close(true);
    }
    // Comparing the whole list also catches a request that is repeated, not just one with the
    // wrong id.
    QTRY_COMPARE(refusing->requested, QList<qint64>{id});
    QTRY_COMPARE(f.topRoute(), routeAfter);
    QTRY_COMPARE(f.actionKind(id), kindAfter);
    if (!message.isEmpty()) {
        QTRY_VERIFY(f.messages.contains(message));
    }
    QTest::qWait(30);
    const QStringList successes = f.messages.filter(QStringLiteral("successfully requested"));
    QVERIFY2(successes.isEmpty(), qPrintable(successes.join(QLatin1Char('|'))));
    // Checked after the wait, so a late second message would be noticed: a failure is told exactly
    // once, and a locked device not at all.
    QCOMPARE(f.messages.size(), message.isEmpty() ? 0 : 1);
}

// The fileset left the catalogue while its uninstall confirmation was open:
// the link sends nothing, and the failure still names the fileset.
void TestDesktopHomeState::filesetGoneWhileTheConfirmationIsOpenIsNamed()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    f.home.uninstall(1);
    QCOMPARE(f.topRoute(), QStringLiteral("confirmUninstallation"));
    QJsonObject state = HomeFixture::catalogue();
    QJsonArray filesets = state.value(QStringLiteral("fileset")).toArray();
    // The first record is fileset 1, beta, the one whose confirmation is open.
    filesets.removeFirst();
    state.insert(QStringLiteral("fileset"), filesets);
    f.link.sim.setState(state);
    f.link.sim.pushControllerState();
    // Once three filesets are listed the home screen has let go of beta. The title in the failure
    // message can therefore not come from the current catalogue and must have been kept from
    // before.
    QTRY_COMPARE(f.home.itemCount(), 3);
    f.link.sim.clearReceived();
    f.topDialog()->close(true);
    QTRY_VERIFY(f.messages.contains(QStringLiteral(
        "Uninstallation of beta failed. Please try again later or contact your Administrator")));
    QTest::qWait(30);
    QVERIFY(f.link.sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());
}

// Back from the details or information page the home screen fetches anew
// (the page may have changed a fileset); a closed dialog changes nothing.
void TestDesktopHomeState::closingAPageRefetchesClosingADialogDoesNot()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    QSignalSpy fetched(&f.home, &DesktopHomeScreenState::fetchFinished);
    f.home.openDetails(2);
    QCOMPARE(f.navigator.depth(), 2);
    QTest::qWait(50);
    // Opening the page must not fetch; only coming back from it does.
    QCOMPARE(fetched.size(), 0);
    f.navigator.pop();
    QTRY_COMPARE(fetched.size(), 1);

    f.home.uninstall(1);
    QCOMPARE(f.topRoute(), QStringLiteral("confirmUninstallation"));
    f.topDialog()->close(false);
    QCOMPARE(f.navigator.depth(), 1);
    QTest::qWait(50);
    // The count stays at the one fetch caused by the page, although the dialog was also pushed on
    // the navigator and taken off again.
    QCOMPARE(fetched.size(), 1);
}

void TestDesktopHomeState::appStoreErrorOpensDialog_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("canRetry");
    // This row and the next open the same dialog and differ only in whether it offers a retry, so
    // the route alone would not tell them apart.
    QTest::newRow("not enough licences") << "APP_STORE_NOT_ENOUGH_LICENSES" << "installationFailedModal" << false;
    QTest::newRow("invalid") << "INVALID" << "installationFailedModal" << true;
    QTest::newRow("no vpp user") << "APP_STORE_NO_VPP_USER" << "vppLicenseNeededModal" << false;
}

void TestDesktopHomeState::appStoreErrorOpensDialog()
{
    QFETCH(QString, status);
    QFETCH(QString, route);
    QFETCH(bool, canRetry);
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    f.link.sim.setFilesetProgression(2, QStringLiteral("install"),
                                     QJsonArray{QJsonObject{{"delayMs", 30}, {"status", status}}});
    f.home.install(2);
    QTRY_COMPARE(f.topRoute(), route);
    QCOMPARE(f.topProperties().value("canRetry").toBool(), canRetry);
    QCOMPARE(f.topProperties().value("filesetTitle").toString(), QStringLiteral("Alpha"));
    if (canRetry) {
        f.topDialog()->close(true);
        // Closing with true means retry: one request from install() and one from the dialog make
        // two.
        QTRY_COMPARE(f.link.sim.receivedOfType(QStringLiteral("installReq")).size(), 2);
    }
}

void TestDesktopHomeState::lockedAndMissingModalsFollowFetches()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    f.link.sim.setLockedStatus(true);
    f.link.sim.pushControllerState();
    QTRY_COMPARE(f.topRoute(), lockedDeviceModalRoute);
    // The user cannot dismiss this modal by clicking beside it. It goes away when a later state
    // says that the device is no longer locked, as the next push shows.
    QCOMPARE(f.topProperties().value("barrierDismissible").toBool(), false);
    f.link.sim.setLockedStatus(false);
    f.link.sim.pushControllerState();
    QTRY_COMPARE(f.navigator.depth(), 1);

    f.link.sim.setTrackingState(QStringLiteral("Missing"));
    // Both conditions hold at once here, and the missing modal takes precedence over the locked
    // one.
    f.link.sim.setLockedStatus(true);
    f.link.sim.pushControllerState();
    QTRY_COMPARE(f.topRoute(), missingDeviceModalRoute);
    f.link.sim.setTrackingState(QStringLiteral("Tracked"));
    f.link.sim.setLockedStatus(false);
    f.link.sim.pushControllerState();
    QTRY_COMPARE(f.navigator.depth(), 1);
}

void TestDesktopHomeState::actionWhileNotConnectedOpensConnectionDialog()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    // The link to the daemon stays up, so states still arrive; it is their content that says "not
    // connected". In uninstallConfirmedWhileTheLinkIsDownFails the socket itself is closed.
    f.link.sim.setConnected(false);
    f.link.sim.pushControllerState();
    QTRY_VERIFY(f.home.showConnectionBanner());
    QCOMPARE(f.home.connection(), DesktopHomeScreenState::Connection::notConnected);
    // Not connected: Install is enabled whatever the installability.
    FilesetListModel &model = *f.home.filesetModel();
    QVERIFY(model.data(model.index(model.rowOf(2)), FilesetListModel::ActionEnabledRole).toBool());
    // The button stays enabled so that pressing it can explain the problem: it opens the
    // connection dialog and sends nothing.
    f.home.install(2);
    QCOMPARE(f.topRoute(), connectionErrorModalRoute);
    QTest::qWait(30);
    QVERIFY(f.link.sim.receivedOfType(QStringLiteral("installReq")).isEmpty());
    // The dialog closes by itself once the connection is complete.
    f.link.sim.setConnected(true);
    f.link.sim.pushControllerState();
    QTRY_COMPARE(f.navigator.depth(), 1);
    QVERIFY(!f.home.showConnectionBanner());
}

// The tray icon shows for an enrolled device that has filesets to offer,
// or that is locked or missing (the user must be able to reach its modal).
void TestDesktopHomeState::trayFollowsEnrolmentFilesetsAndLock_data()
{
    QTest::addColumn<bool>("enrolled");
    QTest::addColumn<bool>("filesets");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("tracking");
    QTest::addColumn<bool>("trayVisible");
    const QString tracked = QStringLiteral("Tracked");
    const QString missing = QStringLiteral("Missing");
    QTest::newRow("enrolled with filesets") << true << true << false << tracked << true;
    QTest::newRow("enrolled without filesets") << true << false << false << tracked << false;
    QTest::newRow("locked without filesets") << true << false << true << tracked << true;
    QTest::newRow("missing without filesets") << true << false << true << missing << true;
    // Enrolment comes first: without it neither filesets nor a lock bring up the icon, as this row
    // and the next show.
    QTest::newRow("not enrolled with filesets") << false << true << false << tracked << false;
    QTest::newRow("not enrolled, locked") << false << true << true << tracked << false;
}

void TestDesktopHomeState::trayFollowsEnrolmentFilesetsAndLock()
{
    QFETCH(bool, enrolled);
    QFETCH(bool, filesets);
    QFETCH(bool, locked);
    QFETCH(QString, tracking);
    QFETCH(bool, trayVisible);
    QJsonObject state = filesets ? HomeFixture::catalogue() : stateJson({});
    state.insert(QStringLiteral("enrolled"), enrolled);
    state.insert(QStringLiteral("lockedStatus"), locked);
    state.insert(QStringLiteral("trackingState"), tracking);
    HomeFixture f(state);
    QTRY_VERIFY(f.link.api->controllerState().has_value());
    QTRY_VERIFY(!f.trayVisibility.isEmpty());
    // Visibility may be reported more than once while the first state is taken in, so the test
    // lets it settle and judges the last value only.
    QTest::qWait(50);
    QCOMPARE(f.trayVisibility.last(), trayVisible);
}

// The home screen's banner and the tray, and the other pages' connection
// message, read a device's enrolment alike.
void TestDesktopHomeState::enrolmentIsReadAlikeEverywhere_data()
{
    QTest::addColumn<QJsonValue>("enrolledValue");
    QTest::addColumn<bool>("enrolled");
    QTest::newRow("enrolled") << QJsonValue(true) << true;
    QTest::newRow("not enrolled") << QJsonValue(false) << false;
    // Undefined stands for a state without the key, which the test builds by leaving the key out.
    // JSON null is a separate row, as there the key is present.
    QTest::newRow("without \"enrolled\"") << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("enrolled null") << QJsonValue(QJsonValue::Null) << false;
}

void TestDesktopHomeState::enrolmentIsReadAlikeEverywhere()
{
    QFETCH(QJsonValue, enrolledValue);
    QFETCH(bool, enrolled);
    QJsonObject state = HomeFixture::catalogue();
    // Removed first, so that the row without a value really has no such key, whatever the
    // catalogue brought along.
    state.remove(QStringLiteral("enrolled"));
    if (!enrolledValue.isUndefined()) {
        state.insert(QStringLiteral("enrolled"), enrolledValue);
    }
    HomeFixture f(state);
    QTRY_VERIFY(f.link.api->controllerState().has_value());
    QTRY_VERIFY(!f.trayVisibility.isEmpty());
    QTRY_COMPARE(f.home.showConnectionBanner(), !enrolled);
    QCOMPARE(f.trayVisibility.last(), enrolled);
    // Built over the same API object as the home screen, so both judge the same controller state
    // and any difference lies in how they read it.
    const ScreenServices pages(nullptr, f.link.api.get());
    QCOMPARE(pages.showConnectionMessage(), !enrolled);
    QCOMPARE(f.home.connection() == DesktopHomeScreenState::Connection::notConnected, !enrolled);
}

// The check runs every 20 ms on a clock the test moves.
void TestDesktopHomeState::restartModalComesBackOnceTheDeadlinePasses()
{
    qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    // The deadline is in whole seconds while the clock counts milliseconds. The division drops the
    // remainder, so the deadline lies between 599 and 600 seconds ahead, far beyond the length of
    // the test.
    const qint64 softDeadlineSeconds = nowMs / 1000 + 600;
    QJsonObject state = HomeFixture::catalogue();
    state.insert(QStringLiteral("softRebootDeadline"), QString::number(softDeadlineSeconds));
    state.insert(QStringLiteral("shouldReboot"), true);
    RestartModalRecorder modal;
    HomeFixture f(state, &modal, [&nowMs](DesktopHomeScreenState::Services &services) {
        services.timing.restartCheck = std::chrono::milliseconds(20);
        // The clock captures the local variable by reference, so assigning nowMs later moves the
        // home screen's time at once. The variable and the modal are declared before the fixture
        // and so outlive it.
        services.timing.nowMs = [&nowMs] { return nowMs; };
    });
    QTRY_COMPARE(f.home.itemCount(), 4);
    // About ten checks at 20 ms each: shouldReboot alone must not open the modal while the
    // deadline is still ahead.
    QTest::qWait(200);
    QCOMPARE(modal.opened, 0);

    // One millisecond past the deadline, converted back from seconds.
    nowMs = softDeadlineSeconds * 1000 + 1;
    QTRY_COMPARE(modal.opened, 1);
    // Closed by the user: the next check opens it again.
    modal.shown = false;
    QTRY_COMPARE(modal.opened, 2);
    // About five more checks while the modal counts as shown. None of them may open it a second
    // time.
    QTest::qWait(100);
    QCOMPARE(modal.opened, 2);
}

void TestDesktopHomeState::failedInvitationCheckIsLoggedAndTimerGoesOn_data()
{
    QTest::addColumn<bool>("withFilesets");
    QTest::addColumn<bool>("failurePanel");
    // The failed checks are the same in both rows. With filesets the grid stays; with an empty
    // catalogue there is nothing to show, so the failure panel appears.
    QTest::newRow("catalogue shown") << true << false;
    QTest::newRow("no filesets") << false << true;
}

void TestDesktopHomeState::failedInvitationCheckIsLoggedAndTimerGoesOn()
{
    QFETCH(bool, withFilesets);
    QFETCH(bool, failurePanel);
    // Created before the fixture, so that it also catches lines logged while the home screen
    // starts.
    LogCapture log(QStringLiteral("[Desktop Home Screen] "));
    FailingInvitationChecks hooks;
    HomeFixture f(withFilesets ? HomeFixture::catalogue() : stateJson({}), &hooks);
    QTRY_VERIFY(f.home.allFilesets().size() == (withFilesets ? 4 : 0) && !f.home.loading());
    // The first check (shown even when hidden), then the 30-second timer's.
    QTRY_VERIFY(hooks.checks >= 3);
    // True asks for invitations to be shown even when hidden. Only the first check does that; the
    // repeated ones pass false.
    QCOMPARE(hooks.showWhenHidden.first(), true);
    QCOMPARE(hooks.showWhenHidden.last(), false);
    QVERIFY(log.count(LogLevel::Warning, QStringLiteral("Failed to fetch purchased-app invitations: Timeout")) >= 3);
    QTRY_COMPARE(f.home.failedToLoad(), failurePanel);
}


// An icon text that is not Base64 fails the read as invalid data: the grid
// on show stays, with one line in the log.
void TestDesktopHomeState::unreadableRecordKeepsTheGrid()
{
    LogCapture log(QStringLiteral("[Desktop Home Screen] "));
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    QJsonObject info = f.link.sim.fileset(2).value(QStringLiteral("kioskInfo")).toObject();
    // "%" does not belong to the Base64 alphabet, so the text cannot pass for an icon.
    info.insert(QStringLiteral("iconData"), QStringLiteral("%%% not an icon %%%"));
    QVERIFY(f.link.sim.setFilesetValue(2, QStringLiteral("kioskInfo"), info));
    f.link.sim.pushControllerState();
    QTRY_COMPARE(log.messages(LogLevel::Warning).size(), 1);
    QTRY_VERIFY(!f.home.loading());
    QCOMPARE(f.home.itemCount(), 4);
    QVERIFY(!f.home.failedToLoad());
    const QStringList warnings = log.messages(LogLevel::Warning);
    // Counted again once loading has ended, as a further warning could have come after the wait
    // above was met. One unreadable record gives one line.
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.first().startsWith(QStringLiteral("Failed to read the filesets: ServerApiException: ")));
    QVERIFY(log.messages(LogLevel::Severe).isEmpty());
}

// Controller states that cannot be decoded: the first two leave the grid,
// the third shows the failure panel, a readable one brings the grid back.
void TestDesktopHomeState::undecodableStatesShowTheFailurePanel()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    // "fileset" has to be an array. A number in its place makes the whole state undecodable, not
    // just one record.
    const QJsonObject bad{{"msgType", "controllerState"}, {"controllerState", QJsonObject{{"fileset", 3}}}};
    // The views learn of the failure and of its end.
    QSignalSpy notified(&f.home, &DesktopHomeScreenState::loadingChanged);
    f.link.sim.sendMessage(bad);
    f.link.sim.sendMessage(bad);
    f.link.sim.sendMessage(bad);
    QTRY_VERIFY(f.home.failedToLoad());
    QVERIFY(!f.home.loading());
    QVERIFY(!notified.isEmpty());
    // Cleared so that the check at the end sees only the signals of the recovery, not those of the
    // failure.
    notified.clear();
    // The bad messages were sent as they stood and did not replace the simulator's own state, so
    // this push delivers the good catalogue again.
    f.link.sim.pushControllerState();
    QTRY_VERIFY(!f.home.failedToLoad() && !f.home.loading());
    QCOMPARE(f.home.itemCount(), 4);
    QVERIFY(!notified.isEmpty());
}

// What a "zephrin-kiosk:" link leaves on top of the home screen, and the
// one line an unusable link logs.
void TestDesktopHomeState::linkOpensItsPage_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("routes");
    QTest::addColumn<QVariant>("revisionId");
    QTest::addColumn<QString>("logged");
    const QStringList home{QStringLiteral("/")};
    // An invalid QVariant in this column means that there is no page whose id could be checked.
    // The number in the link is the id that the details page gets as filesetRevisionId.
    QTest::newRow("fileset") << "zephrin-kiosk://fileset/2" << QStringList{"/", "filesetDetails"} << QVariant(qint64(2))
                             << QString();
    QTest::newRow("device info") << "zephrin-kiosk://device-info" << QStringList{"/", "information"} << QVariant()
                                 << QString();
    // A category link opens no page: it stays on the home screen and selects the category there.
    QTest::newRow("category") << "zephrin-kiosk://category/2" << home << QVariant() << QString();
    QTest::newRow("unknown fileset")
        << "zephrin-kiosk://fileset/99" << home << QVariant()
        << "Link to fileset 99, which the catalogue does not hold: showing the home screen";
    QTest::newRow("unknown category")
        << "zephrin-kiosk://category/77" << home << QVariant()
        << "Link to category 77, which the catalogue does not hold: showing the home screen";
    // The text after the 2 makes the whole link unusable. It must not be taken as a link to
    // fileset 2 with the rest cut off.
    QTest::newRow("malformed") << "zephrin-kiosk://fileset/2;calc.exe" << home << QVariant()
                               << "Unreadable kiosk link: showing the home screen";
}

void TestDesktopHomeState::linkOpensItsPage()
{
    QFETCH(QString, link);
    QFETCH(QStringList, routes);
    QFETCH(QVariant, revisionId);
    QFETCH(QString, logged);
    LogCapture log(QStringLiteral("[Desktop Home Screen] "));
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    f.home.openLink(link);
    // The catalogue is already listed, so the link is followed within the call and needs no wait.
    QCOMPARE(f.navigator.routeNames(), routes);
    if (revisionId.isValid()) {
        // Index 0 is the home route, so index 1 is the page that the link opened.
        QCOMPARE(f.navigator.propertiesAt(1).value(QStringLiteral("filesetRevisionId")).toLongLong(),
                 revisionId.toLongLong());
    }
    // Keeps only the info lines that mention a link, so other lines do not disturb the check.
    // Comparing the whole list also rules out a second line for the same link.
    QCOMPARE(log.messages(LogLevel::Info).filter(QStringLiteral("link"), Qt::CaseInsensitive),
             logged.isEmpty() ? QStringList() : QStringList{logged});
    if (link.endsWith(QLatin1String("category/2"))) {
        QCOMPARE(f.titles(), (QStringList{"Zeta", "Alpha"}));
    } else {
        QCOMPARE(f.home.itemCount(), 4);
    }
}

void TestDesktopHomeState::linkToANestedCategoryOpensItsParents()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    CategoryListModel &categories = *f.home.categoryModel();
    // A category has no row while its parent is closed, hence -1. The link has to open Office (1)
    // before Documents (11) can be selected.
    QCOMPARE(categories.rowOfCategory(11), -1);
    f.home.openLink(QStringLiteral("zephrin-kiosk://category/11"));
    const int row = categories.rowOfCategory(11);
    // Row 0 is All Categories, so a real category is always below it.
    QVERIFY(row > 0);
    QVERIFY(categories.data(categories.index(row), CategoryListModel::SelectedRole).toBool());
    QVERIFY(categories.data(categories.index(categories.rowOfCategory(1)), CategoryListModel::ExpandedRole).toBool());
    QCOMPARE(f.titles(), QStringList{"beta"});
}

// A link given at start-up arrives before the catalogue has been read.
void TestDesktopHomeState::linkBeforeTheCatalogueWaitsForIt()
{
    LinkFixture link;
    link.sim.setState(HomeFixture::catalogue());
    // Set before init(), so that connecting brings no state and the test alone decides when the
    // catalogue arrives. This is why the parts are put together by hand here.
    link.sim.setPushStateOnConnect(false);
    Navigator navigator;
    navigator.push(QStringLiteral("/"));
    // Declared after the link and the navigator and so destroyed before them, as the home screen
    // keeps working with both through the services.
    DesktopHomeScreenState home;
    DesktopHomeScreenState::Services services;
    services.serverApi = link.api.get();
    services.navigator = &navigator;
    services.detailsPage = QUrl(QStringLiteral("qrc:/details.qml"));
    link.api->init();
    home.start(services);
    home.openLink(QStringLiteral("zephrin-kiosk://fileset/4"));
    QTest::qWait(50);
    // The link was accepted but not followed: without a catalogue the home screen cannot tell
    // whether fileset 4 exists.
    QCOMPARE(navigator.depth(), 1);
    // The push needs a connected socket, so the connection is awaited first.
    QTRY_VERIFY(link.api->socketConnected());
    link.sim.pushControllerState();
    QTRY_COMPARE(navigator.routeNames(), (QStringList{"/", "filesetDetails"}));
    // The link is followed once: later catalogue reads leave the page alone.
    navigator.pop();
    link.sim.pushControllerState();
    QTest::qWait(100);
    QCOMPARE(navigator.depth(), 1);
}

void TestDesktopHomeState::linkClosesPagesButNotDialogs()
{
    HomeFixture f;
    QTRY_COMPARE(f.home.itemCount(), 4);
    f.home.openLink(QStringLiteral("zephrin-kiosk://fileset/2"));
    f.home.openLink(QStringLiteral("zephrin-kiosk://device-info"));
    // The second link takes the place of the first one's page: the details page is gone and not
    // merely covered.
    QCOMPARE(f.navigator.routeNames(), (QStringList{"/", "information"}));

    // The last argument marks this route as a dialog, which a link may not close.
    f.navigator.push(QStringLiteral("someDialog"), {}, {}, true);
    f.home.openLink(QStringLiteral("zephrin-kiosk://fileset/2"));
    // With a dialog on top nothing changes: the page beneath it stays open as well, and the link's
    // own page is not opened.
    QCOMPARE(f.navigator.routeNames(), (QStringList{"/", "information", "someDialog"}));
}

// The class is declared in a .cpp file, so the code that moc generates for it has to be included
// after its definition, as below. Without it the meta-object functions would be undefined when
// linking.
QTEST_MAIN(TestDesktopHomeState)
#include "tst_desktop_home_state.moc"
