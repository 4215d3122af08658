/*
 * Runs the state objects behind the fileset details page, the desktop information page, the verify
 * button and the log collection button against a simulated daemon, with no window. Each test
 * builds its own ScreenFixture, which loads the demo scenario, brings the link up and supplies the
 * services that the state under test works on. A test then changes the simulator, usually calls
 * pushState() so that the change reaches the client, and lets the event loop run through a signal
 * spy or a polling check until the state settles. Outcomes are read from the state's getters, the
 * navigator's depth, the captured messages, the opened URLs and the requests the simulator
 * received.
 */
#include "diagnostics/logging/logging.h"
#include "navigation/navigation.h"
#include "screens/desktop_fileset_details/desktop_fileset_details_screen_state.h"
#include "screens/desktop_fileset_details/fileset_description.h"
#include "screens/desktop_information/collect_logs_button_state.h"
#include "screens/desktop_information/desktop_information_screen_state.h"
#include "screens/desktop_information/verify_button_state.h"
#include "screens/screen_services.h"
#include "services/config/zpcld_configuration_service_ini.h"
#include "services/package_info_service.h"
#include "support/refusing_server_api.h"
#include "support/zip_listing.h"
#include "utils/html_sanitizer.h"
#include "zpcld/link_fixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Fixed version and build number for the tests to compare with. The build number is the same text
// as the sharedSecret in CollectLogsFixture, and the archive test allows that text in no entry, so
// a build number written into the archive would fail that test too.
class FixedPackageInfo : public PackageInfoService {
public:
    VersionInfo getVersionInfo() const override { return {QStringLiteral("2.4.0"), QStringLiteral("abc123")}; }
};

// The daemon link against the demo scenario, a navigator with one page
// above the home screen, and the pages' services with captured messages.
struct ScreenFixture {
    // Declared first because the initialiser of `services` reads link.api; members are built in
    // this order and destroyed in reverse, so the link also outlives the services.
    LinkFixture link;
    Navigator navigator;
    FixedPackageInfo packageInfo;
    ScreenServices services{nullptr, link.api.get()};
    // Snack bar texts in the order they were shown, each with its kind in front, so one list
    // comparison checks the kind, the text and the number of messages.
    QStringList messages;

    // Loads the scenario before anything that adjusts it, fills in the services and the navigator,
    // and only then starts the link. When it is done, a controller state is present and a page can
    // fetch at once.
    ScreenFixture()
    {
        QVERIFY(link.sim.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json")));
        link.sim.setConnected(true);
        // The demo answers the organisation query after 300 ms, as long as
        // the link's shortened question time-out here.
        link.sim.setAnswerDelay(QStringLiteral("get_general_information"), 0);
        link.ipAddressFinder.addresses = {{QStringLiteral("10.0.0.5"), QStringLiteral("eth0")}};
        services.navigator = &navigator;
        services.urlOpener = &link.urlOpener;
        services.packageInfo = &packageInfo;
        // The lambda captures `this` and the services point at sibling members, so a fixture has
        // to stay where it was built; a copy would still write to the first one.
        services.showSnackBar = [this](const QString &text, ScreenServices::SnackBarKind kind) {
            messages.append((kind == ScreenServices::SnackBarKind::error ? QStringLiteral("error: ")
                                                                           : QStringLiteral("success: "))
                            + text);
        };
        // Home plus one page gives depth 2. The tests read depth 1 as "the page was closed" and
        // depth 2 as "the page stayed open".
        navigator.push(QStringLiteral("/"));
        navigator.push(QStringLiteral("page"));
        link.api->init();
        QCoro::waitFor(link.api->waitForZpcldConnection());
        // Being connected does not yet mean that a controller state has arrived, so this waits for
        // the first one separately.
        QTRY_VERIFY(link.api->controllerState().has_value());
    }

    // Sends the simulator's present state to the client. The spy is created before the push so
    // that the update cannot slip past it. On return the link has the update, but a page's own
    // refetch may still be running, which is why callers go on to wait for the page.
    void pushState(bool waitForArrival = true)
    {
        QSignalSpy updates(link.api.get(), &ServerApi::onUpdate);
        link.sim.pushControllerState();
        if (waitForArrival) {
            QTRY_VERIFY(!updates.isEmpty());
        }
    }
};

// A details page of one fileset on the fixture's services; `finished` counts
// its fetches.
struct DetailsPage {
    DesktopFilesetDetailsScreenState state;
    // Declared after `state`, which it connects to, and in place before the constructor calls
    // start(), so the first fetch is counted however early it ends.
    QSignalSpy finished{&state, &DesktopFilesetDetailsScreenState::fetchFinished};

    // Services and revision id are set before start(). Passing false for `start` leaves the page
    // idle so that a test can look at it before its first fetch. Declare the page after the
    // fixture whose services it uses, so that it is destroyed first.
    DetailsPage(ScreenFixture &f, qint64 revisionId, bool start = true)
    {
        state.setServices(&f.services);
        state.setFilesetRevisionId(revisionId);
        if (start) {
            state.start();
        }
    }
};

// What "Collect logs" reads and where it writes: a log folder, the INI
// settings with a credential, and an empty destination.
struct CollectLogsFixture {
    QTemporaryDir logs;
    QTemporaryDir destination;
    // Owns the object that services.configuration points to, so this fixture has to outlive any
    // button that collects logs through those services.
    std::unique_ptr<ZpcldConfigurationServiceIni> configuration;

    // The settings file is written before the configuration object is made from it. The
    // constructor then redirects the given services to the temporary folders, so declare this
    // fixture after the ScreenFixture and before the button.
    explicit CollectLogsFixture(ScreenServices &services)
    {
        writeFile(logs.filePath(QStringLiteral("kiosk.log")), "INFO [main] started\n");
        // The settings lie in the log folder as well, yet the archive test expects only kiosk.log
        // under logs/; the settings show up there as configuration.txt.
        const QString settings = logs.filePath(QStringLiteral("WinClient.conf"));
        // The credential stands between two harmless keys, so the archive test can check that just
        // this one is left out of the values in use.
        writeFile(settings, "[General]\nserver=mdm.example.test\nsharedSecret=abc123\nkioskPort=20020\n");
        configuration = std::make_unique<ZpcldConfigurationServiceIni>(
            std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] "))), QStringList{settings});
        services.configuration = configuration.get();
        services.logFolder = logs.path();
        services.settingsFile = configuration->configFilePath();
        services.archiveFolder = destination.path();
    }

    // The file is closed when `file` goes out of scope, so the bytes are on disk before the next
    // step reads them.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Keeps the order and the number of rows: a row without a label adds an empty string, so a
// comparison with the expected list notices it.
QStringList labels(const QVariantList &rows)
{
    QStringList list;
    for (const QVariant &row : rows) {
        list.append(row.toMap().value(QStringLiteral("label")).toString());
    }
    return list;
}

// Returns the values of the first row with this label. An unknown label gives an empty list, so
// the call can be polled while the rows are still being filled.
QStringList valuesOf(const QVariantList &rows, const QString &label)
{
    for (const QVariant &row : rows) {
        if (row.toMap().value(QStringLiteral("label")).toString() == label) {
            return row.toMap().value(QStringLiteral("values")).toStringList();
        }
    }
    return {};
}

} // namespace

// Each slot is one test with its own fixture, so nothing carries over between them. A slot whose
// name ends in _data supplies the rows for the slot of the same name, which runs once per row.
class TestScreenStates : public QObject {
    Q_OBJECT

private slots:
    void detailsFetchAndRefetchOnEveryPush()
    {
        ScreenFixture f;
        DetailsPage page(f, 1101, false);
        // The names refer to the members of `page` and are no copies, so finished.size() keeps
        // growing as fetches end.
        auto &[state, finished] = page;
        QVERIFY(state.loading());
        state.start();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!state.loading());
        QCOMPARE(state.title(), QStringLiteral("Quillmark Writer"));
        QCOMPARE(state.publisher(), QStringLiteral("Quillmark Software"));
        QVERIFY(state.descriptionIsHtml());
        QVERIFY(!state.descriptionIsLong());
        QVERIFY(state.iconSource().toString().startsWith(QStringLiteral("image://received-icon/iVBORw0KGgo")));
        QVERIFY(state.showReinstall());
        QVERIFY(!state.showAppStore());
        const QVariantList items = state.informationItems();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(1).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("1.0.0"));
        QCOMPARE(items.at(2).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("412.0 MB"));

        // Every push replaces the content by the progress indicator first.
        bool sawLoading = false;
        // The loading phase between two fetches is over by the time the second one is counted, so
        // it is recorded from the change signal; once true, the flag stays true. Capturing
        // `state`, a structured binding, in a lambda needs C++20.
        connect(&state, &DesktopFilesetDetailsScreenState::changed, &state,
                [&] { sawLoading = sawLoading || (state.loading() && !state.hasDetails()); });
        f.link.sim.setFilesetStatus(1101, QStringLiteral("NOT_INSTALLED"));
        f.pushState();
        QTRY_COMPARE(finished.size(), 2);
        QVERIFY(sawLoading);
        QVERIFY(state.hasDetails());
        QVERIFY(!state.showReinstall());
        // A fileset that is merely no longer installed keeps its page open; compare
        // detailsReturnHome, where it is gone altogether.
        QCOMPARE(f.navigator.depth(), 2);
    }

    void detailsReturnHome_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("fileset vanishes") << QStringLiteral("remove");
        QTest::newRow("device locked") << QStringLiteral("lock");
    }
    void detailsReturnHome()
    {
        QFETCH(QString, change);
        ScreenFixture f;
        DetailsPage page(f, 1105);
        auto &[state, finished] = page;
        // Waits for the first fetch so that the change meets a page that is already showing its
        // details.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(f.navigator.depth(), 2);
        if (change == QStringLiteral("remove")) {
            QVERIFY(f.link.sim.removeFileset(1105));
        } else {
            f.link.sim.setLockedStatus(true);
        }
        f.pushState();
        QTRY_COMPARE(f.navigator.depth(), 1);
        // Going home is a regular way to leave the page and must not show up as a failed fetch.
        QVERIFY(!state.failed());
    }

    // A record whose texts cannot be read ends in the failure panel, not in
    // a progress indicator for ever.
    void detailsUnreadableRecordShowsTheFailurePanel_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each row spoils one value in an otherwise readable record, so the failure can only come
        // from that value.
        QTest::newRow("release date") << QStringLiteral("releaseDate") << QStringLiteral("last Tuesday");
        QTest::newRow("icon") << QStringLiteral("iconData") << QStringLiteral("%%% not an icon %%%");
    }
    void detailsUnreadableRecordShowsTheFailurePanel()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        ScreenFixture f;
        // The JSON object is a copy, so the edit takes effect only when the whole object is
        // written back to the simulator below.
        QJsonObject info = f.link.sim.fileset(1101).value(QStringLiteral("kioskInfo")).toObject();
        info.insert(key, value);
        QVERIFY(f.link.sim.setFilesetValue(1101, QStringLiteral("kioskInfo"), info));
        // Pushed before the page exists, so its very first fetch meets the bad value and one
        // finished fetch is enough to judge the result.
        f.pushState();
        DetailsPage page(f, 1101);
        auto &[state, finished] = page;
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(state.failed());
        QVERIFY(!state.loading());
        QVERIFY(!state.hasDetails());
        // Unlike a vanished fileset, an unreadable one leaves the user on the page, with the
        // failure panel.
        QCOMPARE(f.navigator.depth(), 2);
    }

    void detailsReinstallAndLinks()
    {
        ScreenFixture f;
        DetailsPage page(f, 1101);
        auto &[state, finished] = page;
        QTRY_COMPARE(finished.size(), 1);
        // Forgets the requests made so far, so the wait below can only be met by the one that
        // reinstall() sends.
        f.link.sim.clearReceived();
        state.reinstall();
        QVERIFY(f.link.sim.waitForReceived(QStringLiteral("reinstallReq")));
        QVERIFY(f.messages.isEmpty());

        // Of the four links only the last may reach the opener. The third differs from it just in
        // the host's ending, .example against .com. As the accepted link comes last and the list
        // is compared whole, an earlier link that got through would show up in front of it.
        state.openLink(QStringLiteral("file:///etc/passwd"));
        state.openLink(QStringLiteral("mailto:it@example.com"));
        state.openLink(QStringLiteral("https://intranet.harbourline.example/it/software"));
        state.openLink(QStringLiteral("https://intranet.harbourline.com/it/software"));
        QTRY_COMPARE(f.link.urlOpener.opened, QStringList{QStringLiteral("https://intranet.harbourline.com/it/software")});
    }

    void detailsPurchasedAppOffersStore()
    {
        ScreenFixture f;
        DetailsPage page(f, 1122);
        auto &[state, finished] = page;
        QTRY_COMPARE(finished.size(), 1);
        // For this fileset the store button takes the place of the reinstall button.
        QVERIFY(!state.showReinstall());
        QVERIFY(state.showAppStore());
        state.goToAppStore();
        QTRY_COMPARE(f.link.urlOpener.opened, QStringList{QStringLiteral("https://apps.example.com/app/id900021")});
    }

    void detailsActionsNeedConnection()
    {
        ScreenFixture f;
        DetailsPage page(f, 1101);
        auto &[state, finished] = page;
        QTRY_COMPARE(finished.size(), 1);
        // Cuts the server off behind the daemon while the daemon itself keeps running. Pushes
        // therefore still arrive, the status is notConnected and not notConnectedToZPCLD, and
        // clientConnectionFailed() stays false.
        f.link.sim.setConnected(false);
        f.pushState();
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(f.link.api->connectionStatus(), ConnectionStatus::notConnected);
        QVERIFY(f.services.showConnectionMessage());
        QVERIFY(!f.services.clientConnectionFailed());
        f.link.sim.clearReceived();
        state.reinstall();
        // Proving that nothing is sent takes a wait: up to 200 ms for a single request, which must
        // run out.
        QVERIFY(!f.link.sim.waitForReceived(QStringLiteral("reinstallReq"), 1, 200));
    }

    void detailsFoldingFollowsDescription()
    {
        ScreenFixture f;
        QJsonObject fileset = f.link.sim.fileset(1113);
        QJsonObject info = fileset.value(QStringLiteral("kioskInfo")).toObject();
        // The opening tag has 31 characters, and the folded text is expected to keep 969 of the
        // 1200 letters: 31 + 969 = 1000. The tag thus counts towards the cut as it was sent,
        // although its font is dropped from what is shown.
        info.insert(QStringLiteral("description"),
                    QStringLiteral("<p style=\"font-family: Arial;\">") + QString(1200, QLatin1Char('w'))
                        + QStringLiteral("</p>"));
        fileset.insert(QStringLiteral("kioskInfo"), info);
        f.link.sim.putFileset(fileset);
        f.pushState();
        DetailsPage page(f, 1113);
        auto &[state, finished] = page;
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(state.descriptionIsLong());
        QVERIFY(state.showFolded());
        QVERIFY(!state.fullDescription().contains(QStringLiteral("font-family: Arial")));
        // The cut paragraph is closed again.
        QVERIFY(state.foldedDescription().endsWith(QString(969, QLatin1Char('w')) + QStringLiteral("...</p>")));
        // Two toggles lead back to the folded view, so the text can be opened and closed
        // repeatedly.
        state.toggleExpanded();
        QVERIFY(!state.showFolded());
        state.toggleExpanded();
        QVERIFY(state.showFolded());
    }

    void detailsShowHostileDescriptionsAsText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("shown"); // before the view's style, for HTML

        // These rows hold markup that names a file, a share or a style sheet to load. The expected
        // text keeps the words and the plain paragraph and loses whatever carried the reference.
        QTest::newRow("file background") << "<body background=\"/etc/passwd\"><p>Tool text</p></body>" << true
                                         << "<p>Tool text</p>";
        QTest::newRow("table background") << "<table background=\"/etc/hosts\"><tr><td>Tool text</td></tr></table>"
                                          << true << "Tool text";
        QTest::newRow("share background, slashes") << "<body background=\"//host/share/x.png\">Tool text</body>" << true
                                                   << "Tool text";
        // After C++ escaping the attribute reads \\host\share\x.png, the Windows spelling of the
        // share in the row before.
        QTest::newRow("share background, backslashes")
            << "<table background=\"\\\\host\\share\\x.png\"><tr><td>Tool text</td></tr></table>" << true
            << "Tool text";
        QTest::newRow("url() in a style attribute")
            << "<p style=\"background-image: url(//host/share/x.png)\">Tool text</p>" << true << "<p>Tool text</p>";
        QTest::newRow("url() in a style element")
            << "<style>p { background: url(file:///etc/passwd) }</style><p>Tool text</p>" << true << "<p>Tool text</p>";
        QTest::newRow("style sheet link") << "<link rel=\"stylesheet\" href=\"\\\\host\\share\\x.css\"><p>Tool text</p>"
                                          << true << "<p>Tool text</p>";
        QTest::newRow("@import") << "<style>@import url(\"//host/share/x.css\");</style><p>Tool text</p>" << true
                                 << "<p>Tool text</p>";
        // Reading this device never reaches an end, so loading the background would hang the page
        // instead of failing.
        QTest::newRow("endless file background") << "<body background=\"/dev/zero\">Tool text</body>" << true
                                                 << "Tool text";
        // The three tags have 15 characters, and 8000 times 15 is 120,000. The words after them
        // are still expected, so HtmlSanitizer::maxInputLength has to leave room for at least
        // 120,009 characters.
        QTest::newRow("8,000 nested tables (120 KB)")
            << QStringLiteral("<table><tr><td>").repeated(8000) + QStringLiteral("Tool text") << true << "Tool text";
        // Read up to the limit, then "...".
        const QString words = QStringLiteral("word ").repeated(200000);
        // 200,000 times "word " makes 1,000,000 characters without a tag, so the text counts as
        // plain and is cut at exactly the limit. The row needs a limit below that length.
        QTest::newRow("1 MB of text")
            << words << false << words.left(HtmlSanitizer::maxInputLength) + QStringLiteral("...");
        // The opening tag uses 3 characters of the limit, so 3 fewer characters of text fit. The
        // dots go inside the paragraph, which is closed after them.
        QTest::newRow("1 MB of marked up text")
            << QStringLiteral("<p>") + words + QStringLiteral("</p>") << true
            << QStringLiteral("<p>") + words.left(HtmlSanitizer::maxInputLength - 3) + QStringLiteral("...</p>");
    }

    void detailsShowHostileDescriptionsAsText()
    {
        QFETCH(QString, description);
        QFETCH(bool, html);
        QFETCH(QString, shown);
        ScreenFixture f;
        QJsonObject fileset = f.link.sim.fileset(1113);
        QJsonObject info = fileset.value(QStringLiteral("kioskInfo")).toObject();
        info.insert(QStringLiteral("description"), description);
        fileset.insert(QStringLiteral("kioskInfo"), info);
        f.link.sim.putFileset(fileset);
        f.pushState();
        DetailsPage page(f, 1113);
        auto &[state, finished] = page;
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(state.descriptionIsHtml(), html);
        // The style is added here by the same function the page uses, so a change of style does
        // not touch the rows. Plain text is compared without it.
        QCOMPARE(state.fullDescription(), html ? FilesetDescription::styledHtml(shown) : shown);
    }

    void informationLoadsAfterFirstTick()
    {
        ScreenFixture f;
        DesktopInformationScreenState state;
        // Checks the default before the test shortens the interval to keep its run short.
        QCOMPARE(state.refreshInterval(), 2000);
        state.setServices(&f.services);
        state.setRefreshInterval(100);
        f.link.sim.clearReceived();
        state.start();
        QVERIFY(state.loading());
        QVERIFY(state.deviceRows().isEmpty());
        // Creating the spy after start() is early enough: the device is fetched on a tick, and no
        // events run before the wait below.
        QSignalSpy device(&state, &DesktopInformationScreenState::deviceFetched);
        QVERIFY(device.wait(5000));
        // The organisation comes from a query of its own, so loading may end later than the device
        // fetch.
        QTRY_VERIFY(!state.loading());
        QVERIFY(!state.failed());
        QCOMPARE(labels(state.deviceRows()),
                 QStringList({QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Client Version"),
                              QStringLiteral("Platform"), QStringLiteral("Model Version"),
                              QStringLiteral("Heartbeat Interval"), QStringLiteral("File Check Interval")}));
        QCOMPARE(valuesOf(state.deviceRows(), QStringLiteral("Name")), QStringList{QStringLiteral("HL-WS-0142")});
        QCOMPARE(valuesOf(state.serverRows(), QStringLiteral("Status")), QStringList{QStringLiteral("Idle")});
        QCOMPARE(valuesOf(state.serverRows(), QStringLiteral("Server Connection")),
                 QStringList{QStringLiteral("Connected (no updates)")});
        // The short name brings its own leading space and brackets, so the two parts join without
        // a separator.
        QCOMPARE(state.organizationName() + state.organizationShortName(),
                 QStringLiteral("Harbourline Logistics GmbH (Harbourline)"));
        QVERIFY(!state.companyEmpty());
        QCOMPARE(state.appVersion(), QStringLiteral("2.4.0"));
        QCOMPARE(state.buildNumber(), QStringLiteral("abc123"));
        QVERIFY(!f.services.showConnectionMessage());

        state.callPhone();
        state.sendEmail();
        QTRY_COMPARE(f.link.urlOpener.opened.size(), 2);
        QCOMPARE(f.link.urlOpener.opened.at(0), QStringLiteral("tel:+49 40 5550 1234"));
        QCOMPARE(f.link.urlOpener.opened.at(1), QStringLiteral("mailto:it-support@harbourline.example"));
    }

    void informationTickCancelsPreviousFetch()
    {
        ScreenFixture f;
        // With the answer withheld, no device fetch can complete, and a fetch ends only by being
        // cancelled or by timing out.
        f.link.sim.withholdAnswers(QStringLiteral("clientStatusReq"));
        DesktopInformationScreenState state;
        state.setServices(&f.services);
        // Ticks faster than the link's question time-out: every unanswered
        // fetch is cancelled, never failed.
        state.setRefreshInterval(40);
        f.link.sim.clearReceived();
        state.start();
        // Twelve requests at 40 ms a tick take about 480 ms, longer than the 300 ms question
        // time-out. Had the first fetch not been cancelled, it would have timed out by then and
        // set failed().
        QVERIFY(f.link.sim.waitForReceived(QStringLiteral("clientStatusReq"), 12, 10000));
        QVERIFY(!state.failed());
        QVERIFY(state.loading());
    }

    void informationFailsAndRecovers()
    {
        ScreenFixture f;
        f.link.sim.setAnswerPolicy(QStringLiteral("get_general_information"),
                                   SimAnswerPolicy::failWith(QStringLiteral("server unreachable")));
        DesktopInformationScreenState state;
        state.setServices(&f.services);
        // No tick yet: the organisation query alone fails the page.
        state.setRefreshInterval(60000);
        state.start();
        QTRY_VERIFY(state.failed());
        // Failed and loading hold at the same time here: the organisation query has failed, while
        // the device still waits for its first tick.
        QVERIFY(state.loading());

        // The next catalogue update asks again; the ticks bring the device.
        // Each tick cancels the fetch before it, so a tick shorter than a
        // round trip on a loaded machine would never let one finish.
        f.link.sim.resetAnswerPolicies();
        // Set while the page is running. The new interval has to replace the 60-second wait
        // already under way, or the device would not arrive within the time allowed below.
        state.setRefreshInterval(500);
        f.pushState();
        // A watchdog, not a timing: a loaded machine under the sanitizers
        // takes seconds for the refetch.
        QTRY_VERIFY_WITH_TIMEOUT(!state.failed(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 20000);
        QCOMPARE(state.organizationShortName(), QStringLiteral(" (Harbourline)"));
    }

    // The link finds the device locked while the page is open: every page
    // above the home screen closes.
    void informationOnALockedDeviceReturnsHome()
    {
        ScreenFixture f;
        // Stands in front of the fixture's real link and passes reads through until readRefusal is
        // set. The page needs its own ScreenServices because the link is given to their
        // constructor.
        RefusingServerApi link(*f.link.api);
        ScreenServices services(nullptr, &link);
        services.navigator = &f.navigator;
        services.packageInfo = &f.packageInfo;
        DesktopInformationScreenState state;
        state.setServices(&services);
        state.setRefreshInterval(50);
        state.start();
        // Lets the page load normally first, so the refusal meets an open page and not its first
        // fetch.
        QTRY_VERIFY(!state.loading());
        QCOMPARE(f.navigator.depth(), 2);
        // From here on a read throws, and the next 50 ms tick runs into it. The simulator itself
        // is not locked, so the exception alone has to send the page home.
        link.readRefusal = [] { throw ServerApiDeviceLockedException(); };
        QTRY_COMPARE(f.navigator.depth(), 1);
        QVERIFY(!state.failed());
    }

    void informationServerUnreachable()
    {
        ScreenFixture f;
        DesktopInformationScreenState state;
        state.setServices(&f.services);
        state.setRefreshInterval(50);
        state.start();
        QTRY_VERIFY(!state.loading());
        f.link.sim.setConnected(false);
        f.pushState();
        // Polled because the new status reaches the rows only with a later fetch. Both rows
        // change, while the daemon link stays up and clientConnectionFailed() stays false.
        QTRY_COMPARE(valuesOf(state.serverRows(), QStringLiteral("Status")),
                     QStringList{QStringLiteral("Not connected")});
        QCOMPARE(valuesOf(state.serverRows(), QStringLiteral("Server Connection")),
                 QStringList{QStringLiteral("Not connected")});
        QVERIFY(f.services.showConnectionMessage());
        QVERIFY(!f.services.clientConnectionFailed());
    }

    void verifyButton()
    {
        ScreenFixture f;
        VerifyButtonState button;
        button.setServices(&f.services);
        QCOMPARE(button.text(), QStringLiteral("Verify Device"));
        QVERIFY(button.enabled());
        QSignalSpy finished(&button, &VerifyButtonState::finished);
        button.press();
        // No events have run since press(), so the button turns pending within the call itself,
        // before any answer can arrive.
        QCOMPARE(button.status(), VerifyButtonState::VerificationStatus::pending);
        QCOMPARE(button.text(), QStringLiteral("Verify Request Pending"));
        QVERIFY(!button.enabled());
        QVERIFY(f.link.sim.waitForReceived(QStringLiteral("verifyReq")));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(button.status(), VerifyButtonState::VerificationStatus::sentSuccess);
        QCOMPARE(f.messages, QStringList{QStringLiteral("success: Verification sent successfully")});
        QCOMPARE(button.text(), QStringLiteral("Verify Request Accepted"));
        QVERIFY(!button.enabled());
        // Stays accepted: a second press sends nothing.
        button.press();
        QCOMPARE(f.link.sim.receivedOfType(QStringLiteral("verifyReq")).size(), 1);
    }

    void collectLogsWritesTheArchiveAndShowsItsFolder()
    {
        ScreenFixture f;
        CollectLogsFixture logs(f.services);
        CollectLogsButtonState button;
        button.setServices(&f.services);
        // The button is told the client version from outside; it has to turn up again in
        // versions.txt below.
        button.setClientVersion(QStringLiteral("7.1.3"));
        QCOMPARE(button.text(), QStringLiteral("Collect logs"));
        QSignalSpy finished(&button, &CollectLogsButtonState::finished);
        button.press();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!button.busy());
        QVERIFY(!button.failed());

        // The archive's name is not known beforehand, so the destination starts empty and its only
        // file must be the archive.
        const QStringList written = QDir(logs.destination.path()).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        QCOMPARE(button.archivePath(), QDir(logs.destination.path()).filePath(written.first()));
        QVERIFY(written.first().startsWith(QStringLiteral("kiosk-logs-")));
        QCOMPARE(button.resultText(), QStringLiteral("Logs saved to ") + QDir::toNativeSeparators(button.archivePath()));
        QCOMPARE(f.messages, QStringList{QStringLiteral("success: ") + button.resultText()});
        // The folder is opened, not the archive itself.
        QTRY_COMPARE(f.link.urlOpener.opened, QStringList{QUrl::fromLocalFile(logs.destination.path()).toString()});

        const ZipListing zip = readZipListing(button.archivePath());
        QVERIFY2(zip.read, qPrintable(zip.error));
        QCOMPARE(zip.badCrc, QString());
        // The order of the entries is compared as well as their names.
        QCOMPARE(zip.names, QStringList({QStringLiteral("logs/kiosk.log"), QStringLiteral("configuration.txt"),
                                         QStringLiteral("versions.txt"), QStringLiteral("connection.txt")}));
        // Searches each entry and not just the settings, since a credential could also reach the
        // archive through a log or the version list.
        for (const QByteArray &data : zip.contents) {
            QVERIFY(!data.contains("abc123"));
        }
        const QByteArray configuration = zip.contents.value(QStringLiteral("configuration.txt"));
        QVERIFY(configuration.contains("sharedSecret=<removed>\n"));
        // The file has sharedSecret between these two keys, so finding them on neighbouring lines
        // shows that the credential is missing from this list altogether.
        QVERIFY(configuration.contains("Values in use:\nserver=mdm.example.test\nkioskPort=20020\n"));
        const QByteArray versions = zip.contents.value(QStringLiteral("versions.txt"));
        QVERIFY(versions.contains("Kiosk version: 2.4.0\n"));
        QVERIFY(versions.contains("Qt version: " + QByteArray(qVersion()) + "\n"));
        QVERIFY(versions.contains("Client version: 7.1.3\n"));
        const QByteArray connection = zip.contents.value(QStringLiteral("connection.txt"));
        // The last text is only the label: the tracking value is left open, while the other lines
        // are compared with their values.
        for (const char *line : {"Connection: connected\n", "Daemon socket connected: yes\n", "  server connected: yes\n",
                                 "  locked: no\n", "  tracking: "}) {
            QVERIFY2(connection.contains(line), line);
        }
        QVERIFY(!connection.contains("demo-mdm-secret"));
    }

    void collectLogsIntoAMissingFolderReportsIt()
    {
        ScreenFixture f;
        CollectLogsFixture logs(f.services);
        // A path inside the temporary folder that is never created, so saving fails in the same
        // way on each machine.
        f.services.archiveFolder = logs.destination.filePath(QStringLiteral("gone"));
        CollectLogsButtonState button;
        button.setServices(&f.services);
        QSignalSpy finished(&button, &CollectLogsButtonState::finished);
        button.press();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(button.failed());
        QVERIFY(button.archivePath().isEmpty());
        // Only the beginning is fixed, as the temporary path in the rest differs from run to run.
        QVERIFY(button.resultText().startsWith(QStringLiteral("Could not save the logs: The folder ")));
        QCOMPARE(f.messages, QStringList{QStringLiteral("error: ") + button.resultText()});
        QVERIFY(f.link.urlOpener.opened.isEmpty());
        QVERIFY(QDir(logs.destination.path()).entryList(QDir::Files).isEmpty());
        // The button works again after a failure.
        f.services.archiveFolder = logs.destination.path();
        // setServices() is not called again, so the button has to read the archive folder at each
        // press and not keep the one from before.
        button.press();
        QTRY_COMPARE(finished.size(), 2);
        QVERIFY(!button.failed());
        QCOMPARE(QDir(logs.destination.path()).entryList(QDir::Files).size(), 1);
    }

    void verifyWhileDaemonUnreachable()
    {
        ScreenFixture f;
        // Stops the daemon itself, unlike setConnected(false). The test then waits until the
        // client has noticed, as a press before that would still find the link up.
        f.link.sim.stop();
        QTRY_COMPARE(f.link.api->connectionStatus(), ConnectionStatus::notConnectedToZPCLD);
        VerifyButtonState button;
        button.setServices(&f.services);
        button.press();
        // Read without waiting: with no daemon the button gives up within press() and shows its
        // first text again.
        QCOMPARE(button.status(), VerifyButtonState::VerificationStatus::notSent);
        QCOMPARE(button.text(), QStringLiteral("Verify Device"));
        QVERIFY(f.link.sim.receivedOfType(QStringLiteral("verifyReq")).isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestScreenStates)
#include "tst_screen_states.moc"
