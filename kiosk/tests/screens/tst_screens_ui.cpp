/*
 * Runs the kiosk's home, details and information pages against a simulated daemon and checks what
 * a user would see and what the daemon receives. Each test builds its own Kiosk, so no state
 * passes from one test to the next. Daemon data is prepared first, start() then waits for the
 * first controller state, and a page is opened through the navigator or from a card. From there a
 * test clicks or types, reads items by name, and uses the QTRY macros wherever the page needs the
 * event loop to catch up.
 */
#include "../ui/kiosk_ui_harness.h"
#include "kiosk_app.h"
#include "navigation/navigation.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "screens/screen_services.h"
#include "utils/one_shot.h"
#include "utils/snack_bar_queue.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QUrl detailsPage(QStringLiteral("qrc:/Kiosk/DesktopFilesetDetailsScreen.qml"));
const QUrl informationPage(QStringLiteral("qrc:/Kiosk/DesktopInformationScreen.qml"));

// The demo daemon, listening before the kiosk is made.
struct DemoDaemon {
    DemoDaemon()
    {
        // Port 0 asks for any free port, so the number is only known after this call and is read
        // back through daemon.port().
        daemon.listen(0);
        daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json"));
        daemon.setConnected(true);
    }
    ZpcldSimulator daemon;
};

// The kiosk's user interface against the demo daemon, offscreen.
struct Kiosk : DemoDaemon, KioskUiHarness {
    // The order of the bases matters: the daemon must already listen when its port is put into the
    // harness options. Destruction runs the other way round, so the kiosk goes before the daemon
    // it talks to.
    Kiosk()
        : KioskUiHarness(optionsFor(daemon.port()))
    {
        // Fixed addresses in place of the machine's own; the information page test looks for
        // exactly these two.
        ipAddressFinder.addresses = {{QStringLiteral("10.20.30.41"), QStringLiteral("Ethernet")},
                                     {QStringLiteral("192.168.178.23"), QStringLiteral("Wi-Fi")}};
    }

    // Static because it runs while the bases are still being built, before there is a complete
    // Kiosk to call it on.
    static Options optionsFor(quint16 port)
    {
        Options options;
        options.port = port;
        return options;
    }

    // The window is touched only after the harness has started. True means that the first
    // controller state has arrived within five seconds, so the tests can open a page by its
    // fileset id straight away.
    bool start()
    {
        if (!KioskUiHarness::start()) {
            return false;
        }
        window()->resize(1280, 800);
        return QTest::qWaitFor([this] { return api.controllerState().has_value(); }, 5000);
    }

    Navigator &navigator() const { return ui.app()->navigator(); }
    // A missing item counts as not shown. isVisible() takes hidden parents into account, while
    // opacity() is the item's own. During a fade an item is shown until its opacity reaches 0, so
    // checks after a transition have to wait.
    bool shown(const char *name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible() && found->opacity() > 0;
    }
    // Returns void because QVERIFY2 leaves the function with a plain return when the item is
    // missing.
    void click(const char *name) const
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, name);
        clickItem(target);
    }
    void clickItem(QQuickItem *target) const
    {
        // The click goes to a point of the window and not to the item itself, so the item's centre
        // must be on screen and uncovered. A 200 x 40 button at (100, 60) is clicked at (200, 80).
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // The first card of the grid drawn inside the window (with this action,
    // when one is given).
    QQuickItem *firstVisibleCard(const QString &actionLabel = {}) const
    {
        QList<QQuickItem *> cards;
        test::collectItemsWithPrefix(window()->contentItem(), QStringLiteral("filesetCard_"), cards);
        // The whole card must fit, since contains() tests the full rectangle. In the 1280 x 800
        // window a card 200 high at y = 700 ends at 900 and is passed over, which keeps its centre
        // clickable for clickItem(). Null when no card qualifies, so callers retry until the grid
        // is filled.
        const QRectF view(QPointF(0, 0), window()->size());
        for (QQuickItem *card : cards) {
            const QRectF area = card->mapRectToScene(card->boundingRect());
            if (card->isVisible() && view.contains(area)
                && (actionLabel.isEmpty() || card->property("actionLabel").toString() == actionLabel)) {
                return card;
            }
        }
        return nullptr;
    }
    QStringList tableValues() const
    {
        QStringList values;
        for (QQuickItem *found : test::findItems(window(), QStringLiteral("tableValue"))) {
            values.append(found->property("text").toString());
        }
        return values;
    }
    void pushState()
    {
        // The spy has to exist before the push, or an update could go by unseen. On return the
        // kiosk has processed an update, though its pages may still need event loop time to
        // follow.
        QSignalSpy updates(&api, &ServerApi::onUpdate);
        daemon.pushControllerState();
        QVERIFY(updates.wait(5000));
    }
};

// The status of an Image item (QQuickImageBase::Status).
enum ImageStatus { ImageNull, ImageReady, ImageLoading, ImageError };

// -1 is none of the ImageStatus values, so a missing image fails a comparison instead of being
// dereferenced.
int imageStatus(QQuickItem *image)
{
    return image ? image->property("status").toInt() : -1;
}

// The first network image inside the card, or null when it has none.
QQuickItem *cardIcon(QQuickItem *card)
{
    QList<QQuickItem *> icons;
    test::collectItems(card, QStringLiteral("networkImage"), icons);
    return icons.isEmpty() ? nullptr : icons.first();
}

// One entry of the progression given to setFilesetProgression(): a status and the delay that goes
// with it.
QJsonObject step(int delayMs, const QString &status)
{
    return {{QStringLiteral("delayMs"), delayMs}, {QStringLiteral("status"), status}};
}

// Empty when the card has no title item; a caller that compares titles should rule that out first.
QString cardTitle(QQuickItem *card)
{
    QList<QQuickItem *> titles;
    test::collectItems(card, QStringLiteral("cardTitle"), titles);
    return titles.isEmpty() ? QString() : titles.first()->property("text").toString();
}

} // namespace

// Qt Test calls the private slots one after another as tests, apart from cleanup(), which it calls
// after each of them.
class TestScreensUi : public QObject {
    Q_OBJECT

private slots:
    // The test's Kiosk is a local and already destroyed here; what it left in the event queue is
    // delivered before the next one is built.
    void cleanup() { deliverPendingEvents(); }

    void detailsOfAnInstalledFilesetAndReinstall()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        kiosk.navigator().push(QStringLiteral("filesetDetails"), detailsPage, {{QStringLiteral("filesetRevisionId"), 1101}});
        // The title is the sign that the fileset has reached the page, which is why the publisher
        // below is compared without waiting.
        QTRY_COMPARE(kiosk.text("filesetTitle"), QStringLiteral("Quillmark Writer"));
        QCOMPARE(kiosk.text("filesetPublisher"), QStringLiteral("Quillmark Software"));
        QTRY_VERIFY(kiosk.shown("reinstallButton"));
        QVERIFY(!kiosk.shown("appStoreButton"));
        QVERIFY(kiosk.shown("statusBadge-installed"));
        QVERIFY(kiosk.shown("fullDescription"));
        QVERIFY(!kiosk.shown("readMoreButton"));
        // The fileset's PNG icon, through the received-icon provider.
        QQuickItem *icon = kiosk.item("filesetIcon");
        QVERIFY(icon);
        QVERIFY(icon->property("source").toUrl().toString().startsWith(QStringLiteral("image://received-icon/")));
        // The image loads after its source is set, so Ready is waited for; Null or Loading only
        // means another try.
        QTRY_COMPARE(imageStatus(icon), int(ImageReady));
        kiosk.screenshot(QStringLiteral("details-installed"));

        // Forgets the requests received so far, so that only the click below can satisfy the wait
        // for reinstallReq.
        kiosk.daemon.clearReceived();
        kiosk.click("reinstallButton");
        QVERIFY(kiosk.daemon.waitForReceived(QStringLiteral("reinstallReq")));

        kiosk.click("backButton");
        // Depth 1 is the home screen alone; the details page had made it 2.
        QTRY_COMPARE(kiosk.navigator().depth(), 1);
    }

    // The details page and the home screen below it both see the fileset
    // finish installing: the user is told once.
    void installFinishedUnderTheDetailsPageIsToldOnce()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        SnackBarQueue *snackBars = kiosk.ui.app()->homeState().snackBars();
        // Short display times let the queue work through its messages quickly, so that a repeated
        // one would turn up while the test still runs.
        snackBars->setDurations({std::chrono::milliseconds(20), std::chrono::milliseconds(20)});
        QStringList messages;
        QObject::connect(snackBars, &SnackBarQueue::shown,
                         [&messages](const QString &text, SnackBarType) { messages.append(text); });
        // Must be in place before the install button is clicked, as that click sets the
        // progression off.
        kiosk.daemon.setFilesetProgression(1103, QStringLiteral("install"),
                                           QJsonArray{step(60, QStringLiteral("INSTALLING")), step(60, QStringLiteral("INSTALLED"))});
        kiosk.navigator().push(QStringLiteral("filesetDetails"), detailsPage, {{QStringLiteral("filesetRevisionId"), 1103}});
        QTRY_COMPARE(kiosk.text("filesetTitle"), QStringLiteral("Inkwell Notes"));
        QQuickItem *install = nullptr;
        // The button is looked up anew at each try, since it may not exist yet, and has to be
        // usable as well as visible before it is clicked.
        QTRY_VERIFY((install = kiosk.item("action-1103")) && install->isVisible()
                    && kiosk.item("action-1103")->property("usable").toBool());
        kiosk.click("action-1103");
        QTRY_VERIFY(messages.contains(QStringLiteral("Inkwell Notes successfully installed")));
        // Later states and the page's own refreshes tell it no more.
        kiosk.pushState();
        kiosk.pushState();
        // Proving that nothing more comes needs a fixed wait: 200 ms is ten times the 20 ms
        // display time, enough for a second message held in the queue to be shown and counted.
        QTest::qWait(200);
        QCOMPARE(messages.count(QStringLiteral("Inkwell Notes successfully installed")), 1);
        QCOMPARE(messages.count(QStringLiteral("Installation successfully requested")), 1);
    }

    void cardOpensItsDetails()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = kiosk.firstVisibleCard()));
        // Which card comes first is left open, so its title is read before the click and then
        // expected on the details page.
        const QString title = cardTitle(card);
        QVERIFY(!title.isEmpty());
        QQuickItem *icon = cardIcon(card);
        QVERIFY(icon);
        QTRY_COMPARE(imageStatus(icon), int(ImageReady));
        kiosk.clickItem(card);
        QTRY_COMPARE(kiosk.navigator().depth(), 2);
        QTRY_COMPARE(kiosk.text("filesetTitle"), title);
        kiosk.screenshot(QStringLiteral("details-from-card"));
    }

    // A pushed page takes the focus on "Back"; every control of its top bar
    // is reached with Tab and shows a focus ring; "Back" by keyboard gives
    // the focus back to the card that opened the page.
    void detailsPageTakesAndReturnsTheFocus()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        QQuickItem *card = nullptr;
        // A card offering "Uninstall" belongs to an installed fileset, whose page has the
        // reinstall button looked for in the Tab round below.
        QTRY_VERIFY((card = kiosk.firstVisibleCard(QStringLiteral("Uninstall"))));
        // The Tab reason makes this count as keyboard focus, as if the user had tabbed to the
        // card.
        card->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(kiosk.window(), Qt::Key_Return);
        QTRY_COMPARE(kiosk.navigator().depth(), 2);
        QTRY_VERIFY(kiosk.window()->activeFocusItem() == kiosk.item("backButton"));
        // The covered card is disabled, which keeps Tab from wandering into the home screen under
        // the page.
        QVERIFY(!card->isEnabled());

        const QString title = cardTitle(card);
        QTRY_COMPARE(kiosk.text("filesetTitle"), title);
        // The Tab round starts only when loading is over, so that the page's controls are there to
        // be reached.
        QTRY_VERIFY(!kiosk.shown("detailsSpinner"));
        kiosk.screenshot(QStringLiteral("details-keyboard"));
        QStringList reached;
        // Focus starts on "Back", so meeting it again closes the round: with one other control
        // that takes two presses. The limit of 12 ends the loop if the focus never returns.
        for (int press = 0; press < 12 && !reached.contains(QStringLiteral("backButton")); ++press) {
            QTest::keyClick(kiosk.window(), Qt::Key_Tab);
            QQuickItem *focused = kiosk.window()->activeFocusItem();
            QVERIFY(focused);
            // visualFocus is what Qt Quick Controls sets for focus gained by keyboard; the object
            // name tells which control failed.
            QVERIFY2(focused->property("visualFocus").toBool(), qPrintable(focused->objectName()));
            reached.append(focused->objectName());
        }
        QVERIFY2(reached.contains(QStringLiteral("backButton")), qPrintable(reached.join(QLatin1Char(' '))));
        QVERIFY2(reached.contains(QStringLiteral("reinstallButton")), qPrintable(reached.join(QLatin1Char(' '))));

        // The round ended on "Back", so Space presses that button.
        QTest::keyClick(kiosk.window(), Qt::Key_Space);
        QTRY_COMPARE(kiosk.navigator().depth(), 1);
        // A disabled item cannot hold the active focus, so the card has to be enabled again first.
        QTRY_VERIFY(card->isEnabled());
        QTRY_COMPARE(kiosk.window()->activeFocusItem(), card);
    }

    void longHtmlDescriptionFoldsAndUnfolds()
    {
        Kiosk kiosk;
        QJsonObject fileset = kiosk.daemon.fileset(1111);
        // Qt's JSON objects are values: info is a copy, and the change reaches the daemon only by
        // inserting it back into fileset and handing that to putFileset(). This happens before
        // start(), so the kiosk sees the long text from its first state.
        QJsonObject info = fileset.value(QStringLiteral("kioskInfo")).toObject();
        QString html;
        for (int i = 0; i < 12; ++i) {
            html += QStringLiteral("<p style=\"font-family: Arial;\">Paragraph %1: Fernwood IDE brings projects, "
                                   "debugging and refactoring for every language the team uses, with plug-ins "
                                   "for the build servers.</p>")
                        .arg(i + 1);
        }
        info.insert(QStringLiteral("description"), html);
        fileset.insert(QStringLiteral("kioskInfo"), info);
        kiosk.daemon.putFileset(fileset);
        QVERIFY(kiosk.start());
        // Tall enough that the unfolded text keeps its button on screen.
        kiosk.window()->resize(1280, 1600);
        kiosk.navigator().push(QStringLiteral("filesetDetails"), detailsPage, {{QStringLiteral("filesetRevisionId"), 1111}});
        QTRY_COMPARE(kiosk.text("filesetTitle"), QStringLiteral("Fernwood IDE"));
        QTRY_VERIFY(kiosk.shown("foldedDescription"));
        QTRY_VERIFY(!kiosk.shown("fullDescription")); // after the cross-fade
        QCOMPARE(kiosk.text("readMoreButton"), QStringLiteral("Read More"));
        // Measured while folded, to compare with the unfolded height later.
        const qreal foldedHeight = kiosk.item("foldedDescription")->height();
        kiosk.screenshot(QStringLiteral("details-folded"));

        kiosk.click("readMoreButton");
        QTRY_COMPARE(kiosk.text("readMoreButton"), QStringLiteral("Read Less"));
        QTRY_VERIFY(kiosk.shown("fullDescription") && !kiosk.shown("foldedDescription"));
        QVERIFY(kiosk.item("fullDescription")->height() > foldedHeight);
        // The inline style must not show up in the text given to the item.
        QVERIFY(!kiosk.text("fullDescription").contains(QStringLiteral("font-family")));

        kiosk.click("readMoreButton");
        QTRY_COMPARE(kiosk.text("readMoreButton"), QStringLiteral("Read More"));
        QTRY_VERIFY(kiosk.shown("foldedDescription"));
    }

    void vanishingFilesetReturnsHome()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        kiosk.navigator().push(QStringLiteral("filesetDetails"), detailsPage, {{QStringLiteral("filesetRevisionId"), 1105}});
        QTRY_COMPARE(kiosk.text("filesetTitle"), QStringLiteral("Tallybook Sheets"));
        // Removing the fileset changes only the daemon; the kiosk learns of it through the state
        // pushed next, and the page then closes without a click.
        QVERIFY(kiosk.daemon.removeFileset(1105));
        kiosk.pushState();
        QTRY_COMPARE(kiosk.navigator().depth(), 1);
        // Waited for separately, because the page item can outlive its place on the navigator's
        // stack.
        QTRY_VERIFY(!kiosk.item("desktopFilesetDetailsScreen"));
    }

    void informationSpinnerThenTablesAndVerify()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        kiosk.navigator().push(QStringLiteral("information"), informationPage, {{QStringLiteral("refreshInterval"), 300}});
        QTRY_VERIFY(kiosk.item("desktopInformationScreen"));
        // These three checks do not wait: they hold only until the first content arrives, so they
        // must directly follow the page's appearance. The verify button must not even exist yet,
        // hence item() and not shown().
        QVERIFY(kiosk.shown("informationSpinner"));
        QVERIFY(!kiosk.shown("informationContent"));
        QVERIFY(!kiosk.item("verifyButton"));
        QTRY_VERIFY(kiosk.shown("informationContent"));
        QVERIFY(!kiosk.shown("informationSpinner"));
        const QStringList values = kiosk.tableValues();
        for (const QString &expected : {QStringLiteral("HL-WS-0142"), QStringLiteral("10.20.30.41"),
                                        QStringLiteral("192.168.178.23"), QStringLiteral("Idle"),
                                        QStringLiteral("Connected (no updates)")}) {
            QVERIFY2(values.contains(expected), qPrintable(expected));
        }
        QCOMPARE(kiosk.text("organizationName"), QStringLiteral("Harbourline Logistics GmbH (Harbourline)"));
        QVERIFY(kiosk.text("versionLine").startsWith(QStringLiteral("App Version: ")));
        QVERIFY(!kiosk.shown("informationConnectionMessage"));
        QTRY_VERIFY(kiosk.shown("verifyButton"));
        QCOMPARE(kiosk.text("verifyButtonText"), QStringLiteral("Verify Device"));
        kiosk.screenshot(QStringLiteral("information"));

        kiosk.click("verifyButton");
        // First the request has to reach the daemon, then its answer changes the button's text.
        QVERIFY(kiosk.daemon.waitForReceived(QStringLiteral("verifyReq")));
        QTRY_COMPARE(kiosk.text("verifyButtonText"), QStringLiteral("Verify Request Accepted"));

        kiosk.click("backButton");
        QTRY_COMPARE(kiosk.navigator().depth(), 1);
    }

    void collectLogsFromTheKeyboard()
    {
        Kiosk kiosk;
        QTemporaryDir desktop;
        QVERIFY(kiosk.start());
        // Sends the archive to a temporary folder, and has to be set before the logs are
        // collected.
        kiosk.ui.screenServices()->archiveFolder = desktop.path();
        kiosk.navigator().push(QStringLiteral("information"), informationPage, {{QStringLiteral("refreshInterval"), 300}});
        // Shown while the page still loads: collecting logs helps most then.
        QTRY_VERIFY(kiosk.shown("collectLogsButton"));
        QQuickItem *button = kiosk.item("collectLogsButton");
        QCOMPARE(button->property("text").toString(), QStringLiteral("Collect logs"));
        QVERIFY(button->activeFocusOnTab());
        QVERIFY(!kiosk.shown("collectLogsResult"));
        QTRY_VERIFY(kiosk.shown("informationContent"));

        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(kiosk.window(), Qt::Key_Return);
        QTRY_VERIFY(kiosk.shown("collectLogsResult"));
        const QStringList written = QDir(desktop.path()).entryList(QDir::Files);
        // The file name is not known beforehand; a single file in the fresh folder must be the
        // archive, and its name completes the expected message.
        QCOMPARE(written.size(), 1);
        QCOMPARE(kiosk.text("collectLogsResult"),
                 QStringLiteral("Logs saved to ") + QDir::toNativeSeparators(QDir(desktop.path()).filePath(written.first())));
        QTRY_COMPARE(kiosk.urlOpener.opened, QStringList{QUrl::fromLocalFile(desktop.path()).toString()});
        kiosk.screenshot(QStringLiteral("information-logs-collected"));
    }

    void informationServerUnreachable()
    {
        Kiosk kiosk;
        // Undoes the setConnected(true) of DemoDaemon before the kiosk starts. The daemon itself
        // still answers, so start() gets its controller state; only the connection behind the
        // daemon is reported as down.
        kiosk.daemon.setConnected(false);
        QVERIFY(kiosk.start());
        kiosk.navigator().push(QStringLiteral("information"), informationPage, {{QStringLiteral("refreshInterval"), 100}});
        QTRY_VERIFY(kiosk.shown("informationContent"));
        QVERIFY(kiosk.shown("informationConnectionMessage"));
        QCOMPARE(kiosk.tableValues().count(QStringLiteral("Not connected")), 2);
        kiosk.screenshot(QStringLiteral("information-not-connected"));
    }
};

// Supplies main(). The moc file included after it is needed because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_MAIN(TestScreensUi)
#include "tst_screens_ui.moc"
