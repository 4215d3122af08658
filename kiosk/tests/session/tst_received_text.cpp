// Texts from the daemon, the server and the host are shown as they were
// received: markup in them is neither rendered nor followed. Every screen
// that shows such a text is opened with markup that names an image on a
// local web server, and nothing may ever ask that server for it.

#include "session_ui_fixture.h"
#include "support/trap_web_server.h"
#include "utils/one_shot.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>

namespace {

const QString boldMarker = "<b>Bold</b>";
constexpr int plainTextFormat = 0; // Text.PlainText

// Markup with a remote image named after the place it is shown in.
QString hostile(const TrapWebServer &trap, const QString &place)
{
    return "<img src=\"" + trap.url(place + ".png") + "\">" + boldMarker + " " + place;
}

void collectTexts(QQuickItem *item, QList<QQuickItem *> &texts)
{
    if (item->inherits("QQuickText")) {
        texts.append(item);
    }
    for (QQuickItem *child : item->childItems()) {
        collectTexts(child, texts);
    }
}

// The text items of the whole window (pages, dialogs and popups) that show
// the marker, each checked to be plain text. The description is the one
// rich text, checked on its own.
int plainTextsShowingTheMarker(QQuickWindow *window)
{
    QList<QQuickItem *> texts;
    collectTexts(window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem(),
                 texts);
    int found = 0;
    for (QQuickItem *text : std::as_const(texts)) {
        const bool description = text->objectName().endsWith("Description");
        if (description || !text->property("text").toString().contains(boldMarker)) {
            continue;
        }
        ++found;
        if (text->property("textFormat").toInt() != plainTextFormat) {
            qWarning() << "not plain text:" << text << text->objectName() << text->property("text").toString();
            return -1;
        }
    }
    return found;
}

QString textOf(QQuickWindow *window, const char *name)
{
    QQuickItem *item = findItem(window, QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
}

} // namespace

class TestReceivedText : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { deliverPendingEvents(); }

    void receivedMarkupIsShownAsTextAndFetchesNothing()
    {
        TrapWebServer trap;
        QVERIFY(trap.isListening());
        Fixture f;
        QQuickWindow *window = f.window();
        window->resize(1280, 800);

        // Catalogue: a fileset's title and publisher.
        QVERIFY(f.sim.loadScenarioFile(ZPCLD_SIM_SCENARIO_DIR "/demo.json"));
        f.sim.clearRebootStatus();
        f.sim.setNotifications({});
        QJsonObject fileset = f.sim.fileset(1101);
        QJsonObject info = fileset.value("kioskInfo").toObject();
        info.insert("title", hostile(trap, "title"));
        info.insert("publisher", hostile(trap, "publisher"));
        info.insert("description", hostile(trap, "description") + "<p>More</p>");
        fileset.insert("kioskInfo", info);
        f.sim.putFileset(fileset);
        f.sim.pushControllerState();
        QTRY_VERIFY_WITH_TIMEOUT(plainTextsShowingTheMarker(window) > 0, 5000);

        // The details page: title and publisher plain, the description through
        // the sanitiser (no image left in it).
        f.navigator().push("filesetDetails", QUrl("qrc:/Kiosk/DesktopFilesetDetailsScreen.qml"),
                           {{"filesetRevisionId", 1101}});
        QTRY_COMPARE(textOf(window, "filesetTitle"), hostile(trap, "title"));
        QCOMPARE(textOf(window, "filesetPublisher"), hostile(trap, "publisher"));
        QVERIFY(plainTextsShowingTheMarker(window) >= 2);
        const QString description = textOf(window, "fullDescription");
        QVERIFY(description.contains("<b>Bold</b> description"));
        QVERIFY(!description.contains("img"));
        click(window, findItem(window, "backButton"));
        QTRY_COMPARE(f.navigator().routeNames(), QStringList{"/"});

        // The two dialogs that style their own text around the fileset's
        // title: the title's markup is escaped, shown as its characters.
        const QString escapedTitle = QString(hostile(trap, "title")).toHtmlEscaped();
        const QList<std::pair<QString, std::pair<const char *, const char *>>> styledDialogs = {
            {"APP_STORE_FATAL_ERROR", {"installationFailedModal", "installationFailedText"}},
            {"APP_STORE_NO_VPP_USER", {"vppLicenseNeededModal", "vppLicenseText"}},
        };
        for (const auto &[status, names] : styledDialogs) {
            f.sim.setFilesetProgression(1101, "install", QJsonArray{QJsonObject{{"delayMs", 10}, {"status", status}}});
            f.home().install(1101);
            QTRY_VERIFY2(findItem(window, names.first), names.first);
            const QString shown = textOf(window, names.second);
            QVERIFY2(shown.contains(escapedTitle), qPrintable(shown));
            QVERIFY2(!shown.contains("<img") && !shown.contains(boldMarker), qPrintable(shown));
            click(window, findItem(window, "cancelButton"));
            QTRY_VERIFY(!findItem(window, names.first));
        }

        // A notification dialog: title, body, author and link label.
        f.sim.addNotification(7, {{"title", hostile(trap, "notification-title")},
                                  {"body", hostile(trap, "notification-body")},
                                  {"author", hostile(trap, "author")},
                                  {"url", "https://intranet.example/maintenance"},
                                  {"url_label", hostile(trap, "link-label")},
                                  {"expires_at", "2099-01-01T00:00:00Z"}});
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY(f.toasts->shown.contains(7));
        f.toasts->open(7);
        QTRY_VERIFY(findItem(window, "notificationDialog"));
        QTRY_COMPARE(textOf(window, "notificationTitle"), hostile(trap, "notification-title"));
        QVERIFY(plainTextsShowingTheMarker(window) >= 4);
        click(window, findItem(window, "notificationOkButton")->isVisible() ? findItem(window, "notificationOkButton")
                                                                             : findItem(window, "notificationCloseButton"));
        QTRY_VERIFY(!f.navigator().routeNames().contains("notificationDialogRoute"));

        // The restart modal: the daemon's message and status.
        f.pushReboot({{"shouldReboot", true},
                      {"statusText", hostile(trap, "status")},
                      {"progress", 1.0},
                      {"message", hostile(trap, "reboot-message")},
                      {"messageDetail", hostile(trap, "reboot-detail")},
                      {"softRebootDeadlineIn", 900},
                      {"forcedRebootDeadlineIn", 3600}});
        QTRY_VERIFY(f.navigator().routeNames().contains("rebootModalRoute"));
        QTRY_VERIFY(textOf(window, "rebootModalMessage").contains(boldMarker));
        QVERIFY(plainTextsShowingTheMarker(window) >= 2);
        f.sim.clearRebootStatus();
        f.sim.pushControllerState();
        QTRY_VERIFY(!f.navigator().routeNames().contains("rebootModalRoute"));

        // The missing-device screen: the organisation's lost-mode texts.
        f.sim.setHttpBody("get_organization_information",
                          {{"OrganizationLostModeMessage", hostile(trap, "lost-message")},
                           {"OrganizationLostModeFootnote", hostile(trap, "lost-footnote")},
                           {"OrganizationPhone", "+49 40 5550 1234"}});
        f.sim.setTrackingState("Missing");
        f.sim.setLockedStatus(true);
        f.sim.pushControllerState();
        QTRY_VERIFY(findItem(window, "missingDeviceModal"));
        QTRY_VERIFY(textOf(window, "lockedModalText").contains(boldMarker));
        QVERIFY(plainTextsShowingTheMarker(window) >= 1);
        saveWindowPicture(window, "received-markup-missing-device.png");

        // Images load in the order they are asked for: once a text made for
        // it has fetched its image, any earlier request would have come.
        QQmlComponent component(&f.ui->app()->engine());
        component.setData("import QtQuick\nText { textFormat: Text.RichText }", QUrl());
        std::unique_ptr<QObject> control(
            component.createWithInitialProperties({{"text", "<img src=\"" + trap.url("control.png") + "\">"}}));
        QVERIFY2(control, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(control.get())->setParentItem(window->contentItem());
        QTRY_VERIFY_WITH_TIMEOUT(trap.paths().contains("/control.png"), 10000);
        QTest::qWait(100);
        QStringList others = trap.paths();
        others.removeAll("/control.png"); // the network layer may retry the control
        QCOMPARE(others, QStringList());
    }
};

QTEST_MAIN(TestReceivedText)
#include "tst_received_text.moc"
