/*
 * Runs the home screen in a real window against a simulated daemon and drives it with mouse and
 * keyboard events. A test changes the daemon's state, pushes it, waits until the views have
 * followed, and then checks visible items by object name, the messages shown, or the requests the
 * daemon received. The start method builds the link, the application and, if asked for, a session,
 * and cleanup takes them down in an order that respects the pointers between them. Views update
 * asynchronously, so most checks after an action are QTRY macros that poll until the condition
 * holds or time runs out. Revision ids and category ids come from the shared catalogue fixture,
 * which holds four filesets.
 */
#include "frame/fake_tray_icon_backend.h"
#include "home_fixture.h"
#include "kiosk_app.h"
#include "screens/desktop_home/desktop_home_session.h"
#include "services/desktop_running_applications_service.h"
#include "session/fake_local_notifications_service.h"
#include "session/fake_running_applications_channel.h"
#include "translate.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>

// The real home screen views against the simulated daemon, offscreen.
// Screenshots go to <build>/screenshots.
class TestDesktopHomeScreen : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after each test function, and again for each data row.
    // Every row therefore starts with a fresh application in English.
    void init();
    void cleanup();
    void gridShowsSortedCardsAndCount();
    void categoryRowAndSearchNarrowTheGrid();
    void doubleClickTogglesOnlyARowWithSubcategories();
    void installFromCard();
    void uninstallAsksFirst();
    void appStoreErrorDialog();
    void lockedModalHidesTheScreen();
    void deviceModalTexts_data();
    void deviceModalTexts();
    void keyboardReachesAndUsesTheControls();
    void splitButtonMenuOffersTheStatusActions();
    void dialogTextsFollowTheLanguage_data();
    void dialogTextsFollowTheLanguage();
    void invitationsButtonOnlyWithMacOSPlatform_data();
    void invitationsButtonOnlyWithMacOSPlatform();
    void categoryListHasTwoAxisScrollbars();
    void dialogTakesAndReturnsTheFocus_data();
    void dialogTakesAndReturnsTheFocus();
    void coveredScreenTakesNoKeys();
    void arrowKeysScrollTheFocusedCardIntoView();
    void focusedButtonThatGoesHandsTheFocusToItsCard();
    void longCategoryNameIsCutButNamedInFull();
    void offlineCatalogueIsReadOnlyUnderItsBanner();
    void connectionDialogSaysWhichLinkFailed_data();
    void connectionDialogSaysWhichLinkFailed();

private:
    // Owns what a session needs. Members are destroyed in reverse order, so hooks goes first while
    // the services it was built from still exist, then runningApplications before the programs
    // channel it uses. The temporary folder holding the settings file goes last.
    struct Session {
        QTemporaryDir folder;
        FakeKioskPlatformService platform;
        FakeLocalNotificationsService toasts;
        FakeRunningApplicationsChannel programs;
        std::unique_ptr<DesktopRunningApplicationsService> runningApplications;
        VppInvites invites;
        std::unique_ptr<DesktopHomeSession> hooks;
    };
    struct Daemon {
        // Where the link keeps the last catalogue; empty: nowhere.
        QString catalogueCacheFile;
        // When set, the simulator is stopped before the link is initialised, so the application
        // starts without having reached the daemon.
        bool away = false;
    };
    // The application in a language; with a session whose invitations
    // platform is given (none: no session).
    void start(const QString &language, std::optional<bool> invitationsPlatformIsMacOS = std::nullopt);
    void start(const QString &language, std::optional<bool> invitationsPlatformIsMacOS, const Daemon &daemon);
    bool tabTo(QQuickItem *target);
    // Null when no item has the focus, so callers that go on to use the result have to check it.
    QQuickItem *focusedItem() const { return m_app->window()->activeFocusItem(); }
    bool focusIsWithin(const QString &objectName) const;
    QQuickItem *uninstallButtonOfBeta();
    QStringList menuEntryTexts() const;
    QQuickItem *item(const QString &objectName) const;
    QList<QQuickItem *> items(const QString &objectName) const;
    void click(QQuickItem *target);
    void screenshot(const QString &name);
    QString text(const QString &objectName) const;

    // The application gets this as a raw pointer and does not own it. It therefore has to outlive
    // m_app, which cleanup ensures by resetting it last.
    std::unique_ptr<FakeTrayIconBackend> m_tray;
    std::unique_ptr<KioskApp> m_app;
    std::unique_ptr<LinkFixture> m_link;
    std::unique_ptr<Session> m_session;
    // Texts of the snack bars in the order shown, collected since the last start. Tests read them
    // here because a snack bar disappears from the screen after a short time.
    QStringList m_messages;
    // Receives addresses in place of a browser, so a test can compare what would have been opened.
    QStringList m_openedUrls;
};

void TestDesktopHomeScreen::init()
{
    start(QStringLiteral("en"));
}

void TestDesktopHomeScreen::start(const QString &language, std::optional<bool> invitationsPlatformIsMacOS)
{
    start(language, invitationsPlatformIsMacOS, Daemon{});
}

// Builds everything in order of dependence: the link with its prepared answers, the application,
// the optional session, and then the home state that uses them. It returns when the four filesets
// are shown and loading has ended, so a test can act at once. A failing check leaves this method
// early; when it was called from init, QtTest then skips the test function.
void TestDesktopHomeScreen::start(const QString &language, std::optional<bool> invitationsPlatformIsMacOS,
                                  const Daemon &daemon)
{
    m_link = std::make_unique<LinkFixture>(LinkFixture::reconnectDelay, daemon.catalogueCacheFile);
    if (daemon.away) {
        m_link->sim.stop();
    }
    // The catalogue and the invitation answer are in place before the link is initialised further
    // down, so the first thing the application receives is already the full state.
    m_link->sim.setState(HomeFixture::catalogue());
    m_link->sim.setHttpBody(QStringLiteral("get_users_to_invite"),
                            QJsonObject{{"welcome_name", "Anna"},
                                        {"users", QJsonArray{QJsonObject{{"organization_name", "Harbour Apps"},
                                                                         {"invite_url", "https://apps.example.com/join"},
                                                                         {"status", "Registered"}}}}});
    m_tray = std::make_unique<FakeTrayIconBackend>();
    KioskApp::Options options;
    options.uiSettings = UiSettingsModel::defaults();
    options.translate = lookupTranslate(language);
    options.trayBackend = m_tray.get();
    // The application comes before the services, because the navigator, the window manager and the
    // state used below belong to it.
    m_app = std::make_unique<KioskApp>(options);
    DesktopHomeScreenState::Services services;
    services.serverApi = m_link->api.get();
    services.navigator = &m_app->navigator();
    const std::shared_ptr<const Translate> translate = options.translate;
    // The lambda holds its own copy of the shared pointer, so the translations live as long as the
    // service function does, even after options has gone out of scope.
    services.translate = [translate](const char *english) { return translate->text(english); };
    services.openUrl = [this](const QString &url) { m_openedUrls.append(url); };
    // Shortened times keep the tests quick. Typed text takes effect 20 ms after the last key, a
    // success message stays for 200 ms, and invitations are checked on a 50 ms timer.
    services.timing.searchDebounce = std::chrono::milliseconds(20);
    services.timing.snackBars.success = std::chrono::milliseconds(200);
    services.timing.invitationCheck = std::chrono::milliseconds(50);
    // Three cases hide in this optional. Without a value there is no session at all, while true
    // and false both create one and differ in the platform that the invitations see.
    if (invitationsPlatformIsMacOS) {
        m_session = std::make_unique<Session>();
        m_session->runningApplications = std::make_unique<DesktopRunningApplicationsService>(
            m_session->programs, m_session->folder.filePath(QStringLiteral("settings.ini")));
        DesktopHomeSession::Options sessionOptions;
        sessionOptions.invitations.platformIsMacOS = *invitationsPlatformIsMacOS;
        m_session->hooks = std::make_unique<DesktopHomeSession>(
            DesktopHomeSession::Services{*m_link->api, m_session->platform, m_session->toasts,
                                         *m_session->runningApplications, m_app->navigator(), m_session->invites,
                                         nullptr, &m_app->windowManager(), &m_app->state()},
            DesktopHomeSession::Hooks{}, sessionOptions);
        // Has to be set before the home state is started with these services, since they are
        // handed over there in one piece.
        services.sessionHooks = m_session->hooks.get();
    }
    m_messages.clear();
    m_openedUrls.clear();
    // Connected before the link is initialised and the home state is started, so that no early
    // message is missed.
    connect(m_app->homeState().snackBars(), &SnackBarQueue::shown, this,
            [this](const QString &text, SnackBarType) { m_messages.append(text); });
    m_link->api->init();
    m_app->homeState().start(services);
    WindowOptions window;
    window.size = QSize(1400, 860);
    QVERIFY(m_app->load(window));
    m_app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    // Four is the size of the fixture's catalogue. Waiting for the count and then for the end of
    // loading keeps later checks from seeing a half-filled grid.
    QTRY_COMPARE(m_app->homeState().itemCount(), 4);
    QTRY_VERIFY(!m_app->homeState().loading());
}

// The order matters. The application goes first because its views and state point to the session
// and the link, then the session, which uses the link's api, and the tray backend at the end.
// Tests that need another language or daemon call this themselves before a second start. The later
// call by QtTest is then no problem, as resetting an empty pointer does nothing.
void TestDesktopHomeScreen::cleanup()
{
    m_app.reset();
    m_session.reset();
    m_link.reset();
    m_tray.reset();
    deliverPendingEvents();
}

namespace {

// Visible items of the visual tree (views and loaders included).
void collect(QQuickItem *parent, const QString &objectName, QList<QQuickItem *> &found)
{
    // Goes depth first and parents before children, so the results come in tree order and item()
    // returns the first match in that order.
    for (QQuickItem *child : parent->childItems()) {
        // A hidden item ends the search in its whole branch. This is why "not found" can be used
        // in the tests to mean "not shown".
        if (!child->isVisible()) {
            continue;
        }
        if (child->objectName() == objectName) {
            found.append(child);
        }
        collect(child, objectName, found);
    }
}

// The menu entries made under `item`, shown or not: items and their
// non-visual children (an Instantiator's objects) both.
QSet<QObject *> menuEntryObjects(QQuickItem *item)
{
    const QRegularExpression entryName(QStringLiteral("^menuEntry_"));
    QSet<QObject *> found;
    // findChildren follows QObject ownership, while the loop below follows the visual tree. An
    // entry can be reachable by both ways, and the set makes it count once.
    for (QObject *entry : item->findChildren<QObject *>(entryName)) {
        found.insert(entry);
    }
    for (QQuickItem *child : item->childItems()) {
        found.unite(menuEntryObjects(child));
    }
    return found;
}

} // namespace

QList<QQuickItem *> TestDesktopHomeScreen::items(const QString &objectName) const
{
    QList<QQuickItem *> result;
    collect(m_app->window()->contentItem(), objectName, result);
    return result;
}

QQuickItem *TestDesktopHomeScreen::item(const QString &objectName) const
{
    const QList<QQuickItem *> found = items(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

// An item that is not shown gives an empty string, the same as an item with an empty text. Tests
// use this to expect "" for a line that must be absent.
QString TestDesktopHomeScreen::text(const QString &objectName) const
{
    QQuickItem *found = item(objectName);
    return found ? found->property("text").toString() : QString();
}

// Clicks at the centre of the item in window coordinates. The event goes to the window and not to
// the item, so whatever lies on top at that point receives it, just as with a real mouse. The
// check for null leaves only this helper, not the calling test.
void TestDesktopHomeScreen::click(QQuickItem *target)
{
    QVERIFY(target);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, centre.toPoint());
}

// Presses Tab until the focus is on the target or on something inside it, and gives up after 80
// presses. At least one Tab is sent even if the target already has the focus; it is then found
// again after a full round. The focus stays where the search ended.
bool TestDesktopHomeScreen::tabTo(QQuickItem *target)
{
    if (!target) {
        return false;
    }
    for (int press = 0; press < 80; ++press) {
        QTest::keyClick(m_app->window(), Qt::Key_Tab);
        // Climbs from the focused item through its parents, so a container such as a card also
        // counts as reached when the focus is on one of its children.
        for (QQuickItem *focused = m_app->window()->activeFocusItem(); focused; focused = focused->parentItem()) {
            if (focused == target) {
                return true;
            }
        }
    }
    return false;
}

// Collects by kind and not by position: "Reinstall" always comes before "Go to App Store" in the
// result, wherever the entries stand on the screen. Entries of closed menus do not show up,
// because items() skips what is hidden.
QStringList TestDesktopHomeScreen::menuEntryTexts() const
{
    QStringList texts;
    for (const QString &kind : {QStringLiteral("reinstall"), QStringLiteral("goToAppStore")}) {
        for (QQuickItem *entry : items(QStringLiteral("menuEntry_") + kind)) {
            texts.append(entry->property("text").toString());
        }
    }
    return texts;
}

// Creates the folder when needed and checks that the image was written. An existing picture of the
// same name is replaced, so names have to differ between the rows of a data-driven test.
void TestDesktopHomeScreen::screenshot(const QString &name)
{
    const QString folder = QStringLiteral(ZP_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    QVERIFY(m_app->window()->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestDesktopHomeScreen::gridShowsSortedCardsAndCount()
{
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("4"));
    QTRY_VERIFY(item(QStringLiteral("filesetCard_3")));
    auto *zeta = item(QStringLiteral("filesetCard_3"));
    auto *alpha = item(QStringLiteral("filesetCard_2"));
    QVERIFY(alpha);
    // The order is not by title alone, since Zeta precedes Alpha. Comparing x positions works
    // because the window is wide enough to put both cards in the first row.
    QVERIFY(zeta->mapToScene({0, 0}).x() < alpha->mapToScene({0, 0}).x()); // Zeta first, then Alpha
    QCOMPARE(zeta->property("updateHint").toBool(), true);
    QCOMPARE(zeta->property("actionLabel").toString(), QStringLiteral("Install"));
    QCOMPARE(item(QStringLiteral("filesetCard_1"))->property("actionLabel").toString(), QStringLiteral("Uninstall"));
    screenshot(QStringLiteral("home"));
}

void TestDesktopHomeScreen::categoryRowAndSearchNarrowTheGrid()
{
    // Row 2 is a category with two of the four filesets, and row 0 is the entry that shows them
    // all. The sequence goes 4, 2, 4 by mouse, then down to 1 by typing and back to 4.
    QTRY_VERIFY(item(QStringLiteral("categoryRow_2")));
    click(item(QStringLiteral("categoryRow_2")));
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("2"));
    // The grid keeps removed cards in its reuse pool, still "visible": ask the model.
    QTRY_COMPARE(m_app->homeState().filesetModel()->rowOf(1), -1);
    click(item(QStringLiteral("categoryRow_0")));
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("4"));

    QQuickItem *search = item(QStringLiteral("searchField"));
    QVERIFY(search);
    click(search);
    for (char key : {'z', 'e', 't'}) {
        QTest::keyClick(m_app->window(), key);
    }
    // "zet" leaves just Zeta. The check has to poll, because the filter waits for the debounce
    // time after the last key.
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("1"));
    QTRY_VERIFY(item(QStringLiteral("clearSearchButton")));
    click(item(QStringLiteral("clearSearchButton")));
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("4"));
    // The button exists for a filled field, so clearing the text must also take the button away.
    QVERIFY(!item(QStringLiteral("clearSearchButton")));
}

void TestDesktopHomeScreen::doubleClickTogglesOnlyARowWithSubcategories()
{
    const auto doubleClick = [this](const QString &name) {
        QQuickItem *row = item(name);
        QVERIFY2(row, qPrintable(name));
        // Looks up the row at the time of the call and not earlier, since the list can rebuild its
        // rows when a category opens or closes.
        const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
        QTest::mouseDClick(m_app->window(), Qt::LeftButton, {}, centre.toPoint());
    };
    QTRY_VERIFY(item(QStringLiteral("categoryRow_2")));
    QVERIFY(!item(QStringLiteral("categoryRow_11")));
    // Taken before anything is opened and used as the base below: selecting must leave it
    // unchanged, and opening "Office" must add exactly one row.
    const int rows = m_app->homeState().categoryModel()->rowCount();

    // "Tools" has no subcategories: the first click selects it, the double click adds nothing.
    doubleClick(QStringLiteral("categoryRow_2"));
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("2"));
    // A row that should not appear cannot be waited for. The pause gives a mistaken toggle time to
    // reach the model before the count is compared.
    QTest::qWait(100);
    QCOMPARE(m_app->homeState().categoryModel()->rowCount(), rows);
    QVERIFY(!item(QStringLiteral("categoryRow_11")));

    // "Office" holds "Documents": a double click opens it, another closes it.
    doubleClick(QStringLiteral("categoryRow_1"));
    QTRY_VERIFY(item(QStringLiteral("categoryRow_11")));
    QCOMPARE(m_app->homeState().categoryModel()->rowCount(), rows + 1);
    doubleClick(QStringLiteral("categoryRow_1"));
    QTRY_COMPARE(m_app->homeState().categoryModel()->rowCount(), rows);
}

void TestDesktopHomeScreen::installFromCard()
{
    // Scripts the daemon's answers to an install request for revision 2. The two delays of 150 ms
    // leave time to see "Requested" on the card before the final status replaces it.
    m_link->sim.setFilesetProgression(2, QStringLiteral("install"),
                                      QJsonArray{QJsonObject{{"delayMs", 150}, {"status", "INSTALLING"}},
                                                 QJsonObject{{"delayMs", 150}, {"status", "INSTALLED"}}});
    QTRY_VERIFY(item(QStringLiteral("filesetCard_2")));
    QQuickItem *card = item(QStringLiteral("filesetCard_2"));
    QList<QQuickItem *> buttons;
    // Searches inside this card, because other cards contain an item with the same object name and
    // a search of the whole window would find theirs too.
    collect(card, QStringLiteral("actionButton"), buttons);
    QCOMPARE(buttons.size(), 1);
    click(buttons.first());
    QTRY_COMPARE(card->property("actionLabel").toString(), QStringLiteral("Requested"));
    QTRY_VERIFY(m_messages.contains(QStringLiteral("Installation successfully requested")));
    // The card is looked up again by name instead of through the earlier pointer, so the check
    // also holds if the grid has made a new item for it.
    QTRY_COMPARE(item(QStringLiteral("filesetCard_2"))->property("actionLabel").toString(), QStringLiteral("Uninstall"));
    QTRY_VERIFY(m_messages.contains(QStringLiteral("Alpha successfully installed")));
    // Waiting for the text proves that it appeared, and the count proves that it did not appear
    // twice when several states arrived for the same installation.
    QCOMPARE(m_messages.count(QStringLiteral("Alpha successfully installed")), 1);
}

void TestDesktopHomeScreen::uninstallAsksFirst()
{
    QTRY_VERIFY(item(QStringLiteral("filesetCard_1")));
    QQuickItem *card = item(QStringLiteral("filesetCard_1"));
    QList<QQuickItem *> buttons;
    collect(card, QStringLiteral("actionButton"), buttons);
    QCOMPARE(buttons.size(), 1);
    click(buttons.first());
    QTRY_VERIFY(item(QStringLiteral("confirmUninstallDialog")));
    screenshot(QStringLiteral("confirm-uninstall"));
    // The first click may only ask. If the request were already on its way here, the dialog would
    // come too late to stop it.
    QVERIFY(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());
    click(item(QStringLiteral("confirmUninstallButton")));
    QTRY_COMPARE(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).size(), 1);
    QTRY_VERIFY(!item(QStringLiteral("confirmUninstallDialog")));
}

void TestDesktopHomeScreen::appStoreErrorDialog()
{
    m_link->sim.setFilesetProgression(2, QStringLiteral("install"),
                                      QJsonArray{QJsonObject{{"delayMs", 50}, {"status", "APP_STORE_FATAL_ERROR"}}});
    // Called on the state directly, because the path through the card's button is covered by
    // installFromCard and the subject here is the dialog.
    m_app->homeState().install(2);
    QTRY_VERIFY(item(QStringLiteral("installationFailedModal")));
    QVERIFY(item(QStringLiteral("tryAgainButton")));
    QVERIFY(text(QStringLiteral("installationFailedText")).contains(QStringLiteral("We were unable to process your license for")));
    screenshot(QStringLiteral("installation-failed"));
    click(item(QStringLiteral("cancelButton")));
    QTRY_VERIFY(!item(QStringLiteral("installationFailedModal")));
}

void TestDesktopHomeScreen::lockedModalHidesTheScreen()
{
    m_link->sim.setLockedStatus(true);
    // Changing the simulator's status affects only what it would send. The push delivers the
    // state, and without it the screen would not change.
    m_link->sim.pushControllerState();
    QTRY_VERIFY(item(QStringLiteral("lockedDeviceModal")));
    QCOMPARE(text(QStringLiteral("lockedModalTitle")), QStringLiteral("Device Locked"));
    // item() finds visible items only, so this covers both ways of hiding the grid: making it
    // invisible and removing it.
    QTRY_VERIFY(!item(QStringLiteral("filesetGrid")));
    screenshot(QStringLiteral("locked"));
    m_link->sim.setLockedStatus(false);
    m_link->sim.pushControllerState();
    QTRY_VERIFY(!item(QStringLiteral("lockedDeviceModal")));
    QTRY_VERIFY(item(QStringLiteral("filesetGrid")));
}

namespace {

// The catalogue with "beta" (installed) marked as not bought in a store, so
// that its card offers "Reinstall" in a split button; plus the given filesets.
QJsonObject catalogueWithReinstall(const QJsonArray &more = {})
{
    QJsonObject state = HomeFixture::catalogue();
    QJsonArray filesets = state.value(QStringLiteral("fileset")).toArray();
    // JSON values are copied when read, so a change to the fileset does not reach the catalogue by
    // itself. It has to be put back into the array, and the array back into the state after the
    // loops.
    for (qsizetype i = 0; i < filesets.size(); ++i) {
        QJsonObject fileset = filesets.at(i).toObject();
        fileset.insert(QStringLiteral("isVpp"), false);
        filesets.replace(i, fileset);
    }
    // Added after the loop so that these filesets keep their own isVpp value. The store app in the
    // split button test depends on that.
    for (const QJsonValue &fileset : more) {
        filesets.append(fileset);
    }
    state.insert(QStringLiteral("fileset"), filesets);
    return state;
}

} // namespace

void TestDesktopHomeScreen::deviceModalTexts_data()
{
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QJsonObject>("organization"); // empty: the question fails
    QTest::addColumn<QString>("mainText");
    QTest::addColumn<QString>("phone");            // empty: no phone line
    QTest::addColumn<QString>("closing");          // empty: no closing text
    // The first two rows use the same organisation data. The locked device must ignore it and keep
    // the built-in texts, while the missing device shows its message, footnote and number.
    const QJsonObject full{{"OrganizationLostModeMessage", "Return this laptop to Harbourline IT, desk 4."},
                           {"OrganizationLostModeFootnote", "Reward offered."},
                           {"OrganizationPhone", "+49 40 5550 1234"}};
    const QString builtInMissing = QStringLiteral(
        "This device has been reported missing. Self-service Kiosk is not available. Please contact your administrator.");
    QTest::newRow("locked: built-in texts, never a phone line")
        << false << full << "This device is currently locked. Self-service Kiosk is not available." << ""
        << "Please contact your administrator.";
    QTest::newRow("missing: the organisation's texts and number")
        << true << full << "Return this laptop to Harbourline IT, desk 4." << "+49 40 5550 1234" << "Reward offered.";
    QTest::newRow("missing: no lost-mode texts, no number")
        << true << QJsonObject{{"OrganizationName", "Harbourline"}} << builtInMissing << "" << "";
    QTest::newRow("missing: organisation unreadable") << true << QJsonObject{} << builtInMissing << "" << "";
}

void TestDesktopHomeScreen::deviceModalTexts()
{
    QFETCH(bool, missing);
    QFETCH(QJsonObject, organization);
    QFETCH(QString, mainText);
    QFETCH(QString, phone);
    QFETCH(QString, closing);
    // An empty object in the table stands for a request that fails, which is not the same as an
    // answer without the lost-mode fields. Both must lead to the built-in text.
    if (organization.isEmpty()) {
        m_link->sim.setHttpError(QStringLiteral("get_organization_information"), QStringLiteral("no organisation"));
    } else {
        m_link->sim.setHttpBody(QStringLiteral("get_organization_information"), organization);
    }
    // Missing comes on top of locked: the lock is set for both kinds of row below, and the
    // tracking state alone decides which modal appears.
    if (missing) {
        m_link->sim.setTrackingState(QStringLiteral("Missing"));
    }
    m_link->sim.setLockedStatus(true);
    m_link->sim.pushControllerState();
    const QString modal = missing ? QStringLiteral("missingDeviceModal") : QStringLiteral("lockedDeviceModal");
    QTRY_VERIFY(item(modal));
    QCOMPARE(text(QStringLiteral("lockedModalTitle")), missing ? QStringLiteral("Device Missing") : QStringLiteral("Device Locked"));
    QTRY_COMPARE(text(QStringLiteral("lockedModalText")), mainText);
    // A missing-device modal is opened anew at each fetch: ask again until it
    // stands. Hidden items are not found.
    const auto shows = [this](const char *name, bool shown) {
        QQuickItem *found = item(QString::fromLatin1(name));
        return shown ? found && found->isVisible() : !found || !found->isVisible();
    };
    QTRY_VERIFY(shows("phoneLine", !phone.isEmpty()));
    QTRY_COMPARE(text(QStringLiteral("phoneLink")), phone);
    QTRY_VERIFY(shows("lockedModalClosing", !closing.isEmpty()));
    if (!closing.isEmpty()) {
        QTRY_COMPARE(text(QStringLiteral("lockedModalClosing")), closing);
    }
    // The first 14 characters are enough to keep the four pictures apart: "locked: built-",
    // "missing: the o", "missing: no lo" and "missing: organ". A new row needs a tag that also
    // differs within that length.
    screenshot(QStringLiteral("device-modal-") + QString::fromLatin1(QTest::currentDataTag()).left(14));

    // Each further state: the missing-device modal is opened anew (and reads
    // the organisation again), the locked one is kept.
    QPointer<QQuickItem> first = item(modal);
    m_link->sim.pushControllerState();
    if (missing) {
        // The QPointer turns null when its item is destroyed. Waiting for that first makes sure
        // that the modal found on the next line is the new one.
        QTRY_VERIFY(!first);
        QTRY_VERIFY(item(modal));
    } else {
        // Nothing is expected to happen in the locked case, so the test waits long enough for a
        // wrongly reopened modal to show, and then checks that the first one still exists.
        QTest::qWait(200);
        QVERIFY(first);
    }
    // Two means the home screen and one modal on top of it. A higher number would show that the
    // pushed states had piled up modals.
    QCOMPARE(m_app->navigator().depth(), 2);
}

void TestDesktopHomeScreen::keyboardReachesAndUsesTheControls()
{
    m_link->sim.setState(catalogueWithReinstall());
    m_link->sim.pushControllerState();
    // Waits for the new state to reach the card and not just for the card itself, which was there
    // before. One split action is the sign that "Reinstall" is now offered.
    QTRY_VERIFY(item(QStringLiteral("filesetCard_1"))
                && item(QStringLiteral("filesetCard_1"))->property("splitActions").toList().size() == 1);
    QQuickWindow *window = m_app->window();
    DesktopHomeScreenState &home = m_app->homeState();

    // Search field: typed text filters after the debounce; erasing it shows all again.
    QVERIFY(tabTo(item(QStringLiteral("searchField"))));
    for (char key : {'z', 'e', 't'}) {
        QTest::keyClick(window, key);
    }
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("1"));
    for (int key = 0; key < 3; ++key) {
        QTest::keyClick(window, Qt::Key_Backspace);
    }
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("4"));

    // A category row: Enter selects it, Space selects "All Categories" again.
    QVERIFY(tabTo(item(QStringLiteral("categoryRow_2"))));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("2"));
    QVERIFY(tabTo(item(QStringLiteral("categoryRow_0"))));
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("4"));

    // The type drop-down opens with Space, the status drop-down with Enter;
    // arrow keys and Enter choose an entry.
    QQuickItem *typeFilter = item(QStringLiteral("typeFilter"));
    QVERIFY(tabTo(typeFilter));
    QTest::keyClick(window, Qt::Key_Space);
    // The keys that follow go to the popup, so it has to be fully open first. Otherwise Down and
    // Return could reach the closed box.
    QTRY_VERIFY(typeFilter->property("popup").value<QObject *>()->property("opened").toBool());
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(home.typeIndex(), 1); // Apps
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("3"));

    QQuickItem *statusFilter = item(QStringLiteral("statusFilter"));
    QVERIFY(tabTo(statusFilter));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(statusFilter->property("popup").value<QObject *>()->property("opened").toBool());
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    // The two filters work together. Three filesets are apps, and of these only beta is installed,
    // so one card is left when the status is added to the type.
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("1")); // installed apps: beta
    QCOMPARE(statusFilter->property("currentIndex").toInt(), 1);

    // A card's split button: its chevron opens the menu, arrows and Enter choose.
    QQuickItem *card = item(QStringLiteral("filesetCard_1"));
    QVERIFY(card);
    QList<QQuickItem *> chevrons;
    collect(card, QStringLiteral("splitButtonActions"), chevrons);
    QCOMPARE(chevrons.size(), 1);
    QVERIFY(tabTo(chevrons.first()));
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_COMPARE(menuEntryTexts(), QStringList{QStringLiteral("Reinstall")});
    // The freshly opened menu has no entry chosen yet. Down moves to its first one and Return
    // triggers it.
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(m_link->sim.receivedOfType(QStringLiteral("reinstallReq")).size(), 1);

    // The sidebar's "Device Info" entry and a card are reachable too.
    QVERIFY(tabTo(item(QStringLiteral("deviceInfoEntry"))));
    QVERIFY(tabTo(item(QStringLiteral("filesetCard_1"))));
}

void TestDesktopHomeScreen::splitButtonMenuOffersTheStatusActions()
{
    // Builds the two cases that the fixture lacks: an installed app with a store address, and a
    // fileset whose installation failed. With the four from the fixture the count becomes 6.
    QJsonObject storeApp = HomeFixture::filesetWith(5, QStringLiteral("INSTALLED"), QStringLiteral("Store App"), 2);
    storeApp.insert(QStringLiteral("isVpp"), true);
    QJsonObject info = storeApp.value(QStringLiteral("kioskInfo")).toObject();
    info.insert(QStringLiteral("itunesStoreUrl"), QStringLiteral("https://apps.example.com/store-app"));
    storeApp.insert(QStringLiteral("kioskInfo"), info);
    QJsonObject failed = HomeFixture::filesetWith(6, QStringLiteral("INSTALL_FAILED"), QStringLiteral("Broken"), 2);
    failed.insert(QStringLiteral("isVpp"), false);
    m_link->sim.setState(catalogueWithReinstall({storeApp, failed}));
    m_link->sim.pushControllerState();
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("6"));
    QTRY_VERIFY(item(QStringLiteral("filesetCard_6")));

    struct Case {
        int revisionId;
        QString label;
        QStringList entries;
    };
    // Menus are made when opened: the cards' closed menus hold no entries.
    const auto entryObjects = [this] { return menuEntryObjects(m_app->window()->contentItem()).size(); };
    QCOMPARE(entryObjects(), 0);

    // The rows cover the ways to a second action. Revision 1 is installed and not from a store, 5
    // is installed and has a store address, and 6 failed to install, so its main button says
    // "Install" while the menu offers "Reinstall".
    const QList<Case> cases{{1, QStringLiteral("Uninstall"), {QStringLiteral("Reinstall")}},
                            {5, QStringLiteral("Uninstall"), {QStringLiteral("Go to App Store")}},
                            {6, QStringLiteral("Install"), {QStringLiteral("Reinstall")}}};
    for (const Case &expected : cases) {
        QQuickItem *card = item(QStringLiteral("filesetCard_%1").arg(expected.revisionId));
        QVERIFY(card);
        QCOMPARE(card->property("actionLabel").toString(), expected.label);
        QList<QQuickItem *> chevrons;
        collect(card, QStringLiteral("splitButtonActions"), chevrons);
        QCOMPARE(chevrons.size(), 1);
        click(chevrons.first());
        QTRY_COMPARE(menuEntryTexts(), expected.entries);
        // Counts the entry objects whether visible or not. A menu that made a hidden entry for an
        // action it does not offer would pass the text comparison but fail here.
        QCOMPARE(entryObjects(), expected.entries.size());
        if (expected.revisionId == 5) {
            screenshot(QStringLiteral("split-button-menu"));
        }
        // The menu has to be closed and its entries gone before the next card is tried, or its
        // texts would mix with those of the next menu.
        QTest::keyClick(m_app->window(), Qt::Key_Escape);
        QTRY_VERIFY(menuEntryTexts().isEmpty());
    }
    // A not-installed fileset without further actions has a plain button.
    QList<QQuickItem *> plain;
    collect(item(QStringLiteral("filesetCard_2")), QStringLiteral("splitButtonActions"), plain);
    QVERIFY(plain.isEmpty());

    // Choosing an entry runs its action.
    QList<QQuickItem *> chevrons;
    collect(item(QStringLiteral("filesetCard_5")), QStringLiteral("splitButtonActions"), chevrons);
    click(chevrons.first());
    QTRY_VERIFY(item(QStringLiteral("menuEntry_goToAppStore")));
    click(item(QStringLiteral("menuEntry_goToAppStore")));
    QTRY_COMPARE(m_openedUrls, QStringList{QStringLiteral("https://apps.example.com/store-app")});

    chevrons.clear();
    collect(item(QStringLiteral("filesetCard_6")), QStringLiteral("splitButtonActions"), chevrons);
    click(chevrons.first());
    QTRY_VERIFY(item(QStringLiteral("menuEntry_reinstall")));
    click(item(QStringLiteral("menuEntry_reinstall")));
    QTRY_COMPARE(m_link->sim.receivedOfType(QStringLiteral("reinstallReq")).size(), 1);
    // Takes the request apart to make sure that it names revision 6 and nothing else. The number
    // of requests alone would not show whether the action ran for the right card.
    const QJsonArray sent = m_link->sim.receivedOfType(QStringLiteral("reinstallReq"))
                                .first()
                                .value(QStringLiteral("reinstallReq"))
                                .toObject()
                                .value(QStringLiteral("filesets"))
                                .toArray();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().toObject().value(QStringLiteral("filesetRevisionId")).toInt(), 6);
}

void TestDesktopHomeScreen::dialogTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("confirm");
    QTest::newRow("de") << "de" << "Deinstalliere beta" << "Sind Sie sicher dass Sie beta deinstallieren wollen?"
                        << "Abbrechen" << "Deinstallation";
    QTest::newRow("fr") << "fr" << "Désinstaller beta" << "Êtes-vous sûr de vouloir désinstaller beta?" << "Annuler"
                        << "Désinstaller";
}

void TestDesktopHomeScreen::dialogTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(QString, cancel);
    QFETCH(QString, confirm);
    // The application from init runs in English. Since the translations are fixed when it is
    // built, it has to be taken down and started again for the language of the row.
    cleanup();
    start(language);

    // Opens the dialog through the state, without the card. The card's button text depends on the
    // language too and would be one more thing to look up.
    m_app->homeState().uninstall(1);
    QTRY_VERIFY(item(QStringLiteral("confirmUninstallDialog")));
    QQuickItem *dialog = item(QStringLiteral("confirmUninstallDialog"));
    QCOMPARE(dialog->property("titleText").toString(), title);
    QCOMPARE(dialog->property("questionText").toString(), question);
    QCOMPARE(item(QStringLiteral("cancelButton"))->property("text").toString(), cancel);
    QCOMPARE(item(QStringLiteral("confirmUninstallButton"))->property("text").toString(), confirm);
    screenshot(QStringLiteral("confirm-uninstall-") + language);
    click(item(QStringLiteral("cancelButton")));
    QTRY_VERIFY(!item(QStringLiteral("confirmUninstallDialog")));
    QVERIFY(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());
}

void TestDesktopHomeScreen::invitationsButtonOnlyWithMacOSPlatform_data()
{
    QTest::addColumn<bool>("macOS");
    QTest::newRow("our platform") << false;
    QTest::newRow("macOS forced") << true;
}

void TestDesktopHomeScreen::invitationsButtonOnlyWithMacOSPlatform()
{
    QFETCH(bool, macOS);
    cleanup();
    m_link.reset();
    // The optional is given in both rows, so a session exists each time. What the rows compare is
    // the platform, not the presence of a session.
    start(QStringLiteral("en"), macOS);

    QList<QQuickItem *> buttons;
    collect(m_app->window()->contentItem(), QStringLiteral("vppUserDialogButton"), buttons);
    if (!macOS) {
        QVERIFY(buttons.isEmpty()); // placed in the top bar, but hidden
        QVERIFY(m_app->homeState().vppInvites() == nullptr);
        // A hidden button is not enough on the other platform. The recorded requests are searched
        // as JSON text to show that the list of invitations was not asked for either.
        for (const QJsonObject &request : m_link->sim.receivedOfType(QStringLiteral("httpGetReq"))) {
            QVERIFY(!QJsonDocument(request).toJson().contains("get_users_to_invite"));
        }
        return;
    }
    QCOMPARE(buttons.size(), 1);
    // The timed check fills the store: the dot appears.
    QTRY_VERIFY(item(QStringLiteral("vppInvitationsDot")));
    QVERIFY(tabTo(buttons.first()));
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_VERIFY(item(QStringLiteral("desktopVppUserDialog")));
    QTRY_VERIFY(item(QStringLiteral("vppInvitedOrganization")));
    screenshot(QStringLiteral("invitations"));
    click(item(QStringLiteral("vppInvitedOrganization")));
    // Choosing the organisation passes on its invite_url exactly as the prepared answer in start
    // gives it.
    QTRY_COMPARE(m_openedUrls, QStringList{QStringLiteral("https://apps.example.com/join")});
    click(item(QStringLiteral("vppUserDialogClose")));
    QTRY_VERIFY(!item(QStringLiteral("desktopVppUserDialog")));
    QCOMPARE(m_app->navigator().depth(), 1);
}

void TestDesktopHomeScreen::categoryListHasTwoAxisScrollbars()
{
    QQuickItem *scroller = item(QStringLiteral("categoriesScroller"));
    QVERIFY(scroller);
    QQuickItem *list = item(QStringLiteral("categoriesList"));
    QQuickItem *vertical = item(QStringLiteral("verticalScrollbar"));
    QQuickItem *horizontal = item(QStringLiteral("horizontalScrollbar"));
    QVERIFY(list && vertical && horizontal);
    // The list's scrollbars are the scroller's, laid over its right and bottom edges.
    QCOMPARE(vertical->property("orientation").toInt(), int(Qt::Vertical));
    QCOMPARE(horizontal->property("orientation").toInt(), int(Qt::Horizontal));
    // Maps the top right corner of the vertical bar into the scroller. If its x equals the
    // scroller's width, the bar ends flush with the right edge; the bottom left corner of the
    // horizontal bar is tested the same way against the height.
    const QPointF verticalAt = vertical->mapToItem(scroller, QPointF(vertical->width(), 0));
    QCOMPARE(verticalAt.x(), scroller->width());
    const QPointF horizontalAt = horizontal->mapToItem(scroller, QPointF(0, horizontal->height()));
    QCOMPARE(horizontalAt.y(), scroller->height());
}

// Climbs the parents of the focused item, so it is true for the named item itself and for anything
// inside it. Without any focus the loop does not run and the answer is false.
bool TestDesktopHomeScreen::focusIsWithin(const QString &objectName) const
{
    for (QQuickItem *up = focusedItem(); up; up = up->parentItem()) {
        if (up->objectName() == objectName) {
            return true;
        }
    }
    return false;
}

// Tabs into the grid and moves with the arrow keys to the card of "beta"
// (the third card), then tabs on to its "Uninstall" button.
QQuickItem *TestDesktopHomeScreen::uninstallButtonOfBeta()
{
    // Each step that does not get where it should returns null instead of failing, so the caller
    // has to check the result. The cards stand in the order 3, 2, 1, which is why two presses of
    // Right lead from Zeta by way of Alpha to beta.
    if (!QTest::qWaitFor([this] { return item(QStringLiteral("filesetCard_3")) != nullptr; })
        || !tabTo(item(QStringLiteral("filesetCard_3")))) {
        return nullptr;
    }
    QTest::keyClick(m_app->window(), Qt::Key_Right);
    QTest::keyClick(m_app->window(), Qt::Key_Right);
    if (!focusIsWithin(QStringLiteral("filesetCard_1"))) {
        return nullptr;
    }
    QTest::keyClick(m_app->window(), Qt::Key_Tab);
    QQuickItem *button = focusedItem();
    return button && button->objectName() == QStringLiteral("actionButton") ? button : nullptr;
}

void TestDesktopHomeScreen::dialogTakesAndReturnsTheFocus_data()
{
    // Escape closes the dialog as such, while Enter and Space act on the focused button. The last
    // two rows therefore also depend on the focus being on "Cancel".
    QTest::addColumn<int>("closingKey");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter on Cancel") << int(Qt::Key_Return);
    QTest::newRow("Space on Cancel") << int(Qt::Key_Space);
}

// The uninstall confirmation opens on "Cancel", keeps Tab and Shift+Tab
// inside, and gives the focus back to "Uninstall" when it closes.
void TestDesktopHomeScreen::dialogTakesAndReturnsTheFocus()
{
    QFETCH(int, closingKey);
    QQuickWindow *window = m_app->window();
    QQuickItem *uninstall = uninstallButtonOfBeta();
    QVERIFY(uninstall);
    QCOMPARE(uninstall->property("text").toString(), QStringLiteral("Uninstall"));

    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(item(QStringLiteral("confirmUninstallDialog")));
    QTRY_COMPARE(focusedItem(), item(QStringLiteral("cancelButton")));
    // True when the focus came by way of the keyboard. It is what makes the focus frame visible,
    // so plain focus would not be enough for a user without a mouse.
    QVERIFY(focusedItem()->property("visualFocus").toBool());
    // Three steps forward and three back. No step may leave the dialog, and as they cancel out,
    // the focus has to end on "Cancel", where it began.
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab}) {
        QTest::keyClick(window, key);
        QVERIFY2(focusIsWithin(QStringLiteral("confirmUninstallDialog")),
                 qPrintable(focusedItem() ? focusedItem()->objectName() : QStringLiteral("no focus")));
    }
    QTRY_COMPARE(focusedItem(), item(QStringLiteral("cancelButton")));

    QTest::keyClick(window, Qt::Key(closingKey));
    QTRY_VERIFY(!item(QStringLiteral("confirmUninstallDialog")));
    // Compares with the pointer taken before the dialog opened: the focus must return to the same
    // button, not merely to one with the same name on another card.
    QTRY_COMPARE(focusedItem(), uninstall);
    QVERIFY(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());
}

// Under a dialog the home screen is out of reach: its controls are
// disabled, so keys never get to them and a click on a covered button only
// counts as a click beside the dialog (which closes it); dialogs never stack.
void TestDesktopHomeScreen::coveredScreenTakesNoKeys()
{
    QQuickWindow *window = m_app->window();
    QQuickItem *uninstall = uninstallButtonOfBeta();
    QVERIFY(uninstall);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(item(QStringLiteral("confirmUninstallDialog")));
    QVERIFY(!uninstall->isEnabled());
    QVERIFY(!item(QStringLiteral("searchField"))->isEnabled());
    // The window's own close button has to leave the Tab chain as well, or Tab could step out of
    // the dialog into the caption.
    QVERIFY(!item(QStringLiteral("captionClose"))->activeFocusOnTab());

    // Sent to the position of the covered button. The click lands beside the dialog and closes it,
    // and the depth of 1 shows that no second dialog was opened by the button below.
    click(uninstall);
    QTRY_VERIFY(!item(QStringLiteral("confirmUninstallDialog")));
    QCOMPARE(m_app->navigator().depth(), 1);
    QVERIFY(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());

    // Again by keyboard: confirming sends exactly one request and gives the
    // screen back to the keyboard.
    uninstall->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(focusedItem(), item(QStringLiteral("cancelButton")));
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(focusedItem(), item(QStringLiteral("confirmUninstallButton")));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!item(QStringLiteral("confirmUninstallDialog")));
    QTRY_COMPARE(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).size(), 1);
    QCOMPARE(m_app->navigator().depth(), 1);
    QTRY_VERIFY(item(QStringLiteral("searchField"))->isEnabled());
    // Asks for the card and not for the button, because the button can give way to a progress
    // display once the request is out.
    QTRY_VERIFY2(focusIsWithin(QStringLiteral("filesetCard_1")),
                 qPrintable(focusedItem() ? focusedItem()->objectName() + QLatin1Char(' ')
                                                + focusedItem()->parentItem()->objectName()
                                          : QStringLiteral("no focus")));
}

// "Install" gives way to a progress indicator while the request runs: the
// keyboard focus moves to the card instead of staying on a hidden button.
void TestDesktopHomeScreen::focusedButtonThatGoesHandsTheFocusToItsCard()
{
    // With 300 ms before each status the progress display stays long enough for the focus to be
    // checked while the installation is still running.
    m_link->sim.setFilesetProgression(3, QStringLiteral("install"),
                                      QJsonArray{QJsonObject{{"delayMs", 300}, {"status", "INSTALLING"}},
                                                 QJsonObject{{"delayMs", 300}, {"status", "INSTALLED"}}});
    QTRY_VERIFY(item(QStringLiteral("filesetCard_3")));
    QVERIFY(tabTo(item(QStringLiteral("filesetCard_3"))));
    QTest::keyClick(m_app->window(), Qt::Key_Tab);
    // The pointer is kept so that this very button can be watched as it disappears. A search by
    // name would skip it as soon as it is hidden.
    QQuickItem *install = focusedItem();
    QVERIFY(install);
    QCOMPARE(install->objectName(), QStringLiteral("actionButton"));
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_VERIFY(!install->isVisible());
    QTRY_COMPARE(focusedItem(), item(QStringLiteral("filesetCard_3")));
    QVERIFY(focusedItem()->isVisible());
    QCOMPARE(m_link->sim.receivedOfType(QStringLiteral("installReq")).size(), 1);
}

// With more cards than fit, Down moves the focus row by row and the grid
// follows it; Up brings it back to the top.
void TestDesktopHomeScreen::arrowKeysScrollTheFocusedCardIntoView()
{
    // Ids 10 to 39 give 30 more filesets, 34 with the four from the fixture, which is more than
    // the window can show at once.
    QJsonArray many;
    for (int id = 10; id < 40; ++id) {
        many.append(HomeFixture::filesetWith(id, QStringLiteral("NOT_INSTALLED"), QStringLiteral("Tool %1").arg(id), 2));
    }
    m_link->sim.setState(catalogueWithReinstall(many));
    m_link->sim.pushControllerState();
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("34"));
    QTRY_VERIFY(!m_app->homeState().loading());
    auto *grid = item(QStringLiteral("filesetGrid"));
    QVERIFY(grid);
    QVERIFY(tabTo(item(QStringLiteral("filesetCard_3"))));
    QCOMPARE(grid->property("contentY").toReal(), 0.0);

    // True if the focused item is a card that lies fully within the visible part of the grid. The
    // half pixel on both sides allows for rounding in the layout and at the end of the scroll
    // animation.
    const auto focusedCardIsInView = [&] {
        QQuickItem *card = focusedItem();
        if (!card || !card->objectName().startsWith(QStringLiteral("filesetCard_"))) {
            return false;
        }
        const QRectF inGrid = card->mapRectToItem(grid, QRectF(0, 0, card->width(), card->height()));
        return inGrid.top() >= -0.5 && inGrid.bottom() <= grid->height() + 0.5;
    };
    QSet<QString> reached;
    // Twenty presses are more than needed: even with two columns there are 17 rows, so 16 presses
    // reach the last one. Further presses leave the focus where it is, and the set does not count
    // a card twice.
    for (int press = 0; press < 20; ++press) {
        QTest::keyClick(m_app->window(), Qt::Key_Down);
        QTRY_VERIFY2(focusedCardIsInView(), qPrintable(QStringLiteral("after Down %1").arg(press + 1)));
        reached.insert(focusedItem()->objectName());
    }
    QVERIFY(grid->property("contentY").toReal() > 0);
    QVERIFY(grid->property("atYEnd").toBool());
    // Each Down reached the next row, down to the last one.
    const int columns = qRound(grid->width() / grid->property("cellWidth").toReal());
    QVERIFY(columns >= 2);
    // The sum rounds the number of rows up, and one is taken off because the starting row is not
    // reached by pressing Down. With 4 columns, for example, 37 / 4 gives 9 rows and 8 different
    // cards.
    QCOMPARE(reached.size(), (34 + columns - 1) / columns - 1);
    for (int press = 0; press < 20; ++press) {
        QTest::keyClick(m_app->window(), Qt::Key_Up);
        QTRY_VERIFY(focusedCardIsInView());
    }
    QTRY_COMPARE(grid->property("contentY").toReal(), 0.0);
    // Up stays within the column, so the way back ends on the very card from which it started.
    QCOMPARE(focusedItem()->objectName(), QStringLiteral("filesetCard_3"));
}

// A category name wider than the sidebar is cut with an ellipsis and a
// tooltip; its row keeps the whole name for screen readers.
void TestDesktopHomeScreen::longCategoryNameIsCutButNamedInFull()
{
    const QString longName = QStringLiteral("Engineering Workstations and Laboratory Measurement Software");
    QJsonObject state = HomeFixture::catalogue();
    QJsonObject response = state.value(QStringLiteral("categoryResponse")).toObject();
    QJsonArray categories = response.value(QStringLiteral("categories")).toArray();
    // Replaces the entry at index 2 of the fixture's list, keeping id 2, so the same row gets the
    // long name. As with the filesets, the changed copies have to be written back level by level.
    categories.replace(2, QJsonObject{{"id", 2}, {"parentId", 0}, {"name", longName}});
    response.insert(QStringLiteral("categories"), categories);
    state.insert(QStringLiteral("categoryResponse"), response);
    m_link->sim.setState(state);
    m_link->sim.pushControllerState();
    // The row exists from the start with its old name, so the wait has to include the name to be
    // sure that the pushed state has arrived.
    QTRY_VERIFY(item(QStringLiteral("categoryRow_2"))
                && item(QStringLiteral("categoryRow_2"))->property("name").toString() == longName);
    QQuickItem *row = item(QStringLiteral("categoryRow_2"));
    QList<QQuickItem *> labels;
    collect(row, QStringLiteral("categoryName"), labels);
    QCOMPARE(labels.size(), 1);
    QTRY_VERIFY(labels.first()->property("overflowing").toBool());
    // The implicit width is what the whole text would need. Being narrower than that proves that
    // the label really is cut and not merely marked as such.
    QVERIFY(labels.first()->width() < labels.first()->implicitWidth());

    // The accessible state is checked for focus further down, so the row has to be reached by
    // keyboard first.
    QVERIFY(tabTo(row));
    QAccessibleInterface *named = QAccessible::queryAccessibleInterface(row);
    QVERIFY(named);
    QCOMPARE(named->text(QAccessible::Name), longName);
    QVERIFY(named->state().focused);
    screenshot(QStringLiteral("long-category-name"));
}


void TestDesktopHomeScreen::offlineCatalogueIsReadOnlyUnderItsBanner()
{
    // Belongs to the test and not to the fixture, so the cache file survives the cleanup between
    // the two runs. It is the only thing that the second run inherits from the first.
    QTemporaryDir folder;
    const QString cacheFile = folder.filePath(QStringLiteral("catalogue.json"));
    cleanup();
    // A run with the daemon there keeps the catalogue ...
    start(QStringLiteral("en"), std::nullopt, Daemon{cacheFile, false});
    // The file has to exist before the first run ends, or the second one would have nothing to
    // show.
    QTRY_VERIFY(QFile::exists(cacheFile));
    QVERIFY(!item(QStringLiteral("noConnectionMessage")));
    cleanup();

    // ... and the next run shows it while the daemon is away, read-only.
    start(QStringLiteral("en"), std::nullopt, Daemon{cacheFile, true});
    QTRY_VERIFY(item(QStringLiteral("noConnectionMessage")));
    QVERIFY2(text(QStringLiteral("noConnectionText")).startsWith(QStringLiteral("Offline: showing the catalogue from ")),
             qPrintable(text(QStringLiteral("noConnectionText"))));
    QVERIFY(text(QStringLiteral("noConnectionText")).endsWith(
        QStringLiteral("Actions are unavailable until the connection returns.")));
    QCOMPARE(m_app->homeState().itemCount(), 4);
    for (int revisionId = 1; revisionId <= 4; ++revisionId) {
        QTRY_VERIFY(item(QStringLiteral("action-%1").arg(revisionId)));
        QQuickItem *actions = item(QStringLiteral("action-%1").arg(revisionId));
        // Tested for each of the four filesets, whatever their status. The label is printed on
        // failure to show which kind of action remained usable.
        QVERIFY2(!actions->property("usable").toBool(), qPrintable(actions->property("actionLabel").toString()));
    }
    QQuickItem *install = item(QStringLiteral("action-2"))->findChild<QQuickItem *>(QStringLiteral("actionButton"));
    QVERIFY(install && install->isVisible());
    QVERIFY(!install->property("available").toBool());
    // The button is visible but not available. Clicking it must do nothing at all, so not even the
    // connection error may open.
    click(install);
    QVERIFY(!item(QStringLiteral("connectionErrorModal")));
    screenshot(QStringLiteral("offline-catalogue"));

    // The daemon returns: the live catalogue takes over and can be used.
    QVERIFY(m_link->sim.restart());
    QTRY_VERIFY(!item(QStringLiteral("noConnectionMessage")));
    // The banner going away is not enough. The actions have to become usable again too, once live
    // data has replaced the stored catalogue.
    QTRY_VERIFY(item(QStringLiteral("action-2"))->property("usable").toBool());
}

// "Uninstall" confirmed after the connection went away opens "Connection
// Error" with the link that failed: the daemon's own server connection, or
// the kiosk's connection to the daemon. "OK" closes it and nothing is sent.
void TestDesktopHomeScreen::connectionDialogSaysWhichLinkFailed_data()
{
    QTest::addColumn<bool>("daemonAway");
    QTest::addColumn<QString>("expected");
    QTest::newRow("server") << false
                            << "Connection to the server failed. Please check your internet connection or contact "
                               "your admin.";
    QTest::newRow("client") << true << "Connection to the client failed. Please contact your admin.";
}

void TestDesktopHomeScreen::connectionDialogSaysWhichLinkFailed()
{
    QFETCH(bool, daemonAway);
    QFETCH(QString, expected);
    QQuickItem *uninstall = uninstallButtonOfBeta();
    QVERIFY(uninstall);
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_VERIFY(item(QStringLiteral("confirmUninstallDialog")));
    // The dialog is already open when the link breaks, because the check at confirmation is under
    // test. One branch cuts the kiosk off from the daemon; in the other the daemon stays reachable
    // and reports that it has lost its server.
    if (daemonAway) {
        m_link->fastUserSwitch.call(QStringLiteral("deactivate"));
        QTRY_COMPARE(m_link->api->connectionStatus(), ConnectionStatus::notConnectedToZPCLD);
    } else {
        m_link->sim.setConnected(false);
        m_link->sim.pushControllerState();
        QTRY_COMPARE(m_link->api->connectionStatus(), ConnectionStatus::notConnected);
    }
    // Drops what arrived while the scene was set up, so the check at the end looks only at what
    // the confirmation could have sent.
    m_link->sim.clearReceived();

    click(item(QStringLiteral("confirmUninstallButton")));
    QTRY_VERIFY(item(QStringLiteral("connectionErrorModal")));
    QCOMPARE(text(QStringLiteral("connectionErrorText")), expected);
    screenshot(QStringLiteral("connection-error-") + QLatin1String(QTest::currentDataTag()));
    // Once "OK" has the focus, Return closes the error. Pressing it earlier could reach some other
    // button.
    QTRY_COMPARE(focusedItem(), item(QStringLiteral("okButton")));
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_VERIFY(!item(QStringLiteral("connectionErrorModal")));
    // Back on the confirmation, which the user now cancels.
    QTRY_VERIFY(item(QStringLiteral("confirmUninstallDialog")));
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QTRY_VERIFY(!item(QStringLiteral("confirmUninstallDialog")));
    QCOMPARE(m_app->navigator().depth(), 1);
    // A request sent late would slip past an immediate check, so the simulator gets a moment to
    // receive it before its absence is tested.
    QTest::qWait(30);
    QVERIFY(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());
}

// Unlike the catalogue tests without a window, this one needs the variant that starts a GUI
// application, as it shows a Qt Quick window and sends it input.
QTEST_MAIN(TestDesktopHomeScreen)
#include "tst_desktop_home_screen.moc"
