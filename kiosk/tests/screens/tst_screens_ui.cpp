#include "../frame/fake_tray_icon_backend.h"
#include "../ui/fixed_configuration_service.h"
#include "api/desktop/zpcld_server_api.h"
#include "kiosk_ui.h"
#include "services/local_notifications_service.h"
#include "services/native_channel.h"
#include "services/platform/fakes/fake_fast_user_switch_channel.h"
#include "services/platform/fakes/fake_ip_address_finder.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "services/platform/fakes/fake_location_service.h"
#include "services/platform/fakes/fake_open_url_service.h"
#include "services/running_applications_channel.h"
#include "support/quick_items.h"
#include "themes/kiosk_app.h"
#include "utils/navigation.h"
#include "zpcld_simulator.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class NoRunningApplications : public RunningApplicationsChannel {
public:
    QCoro::Task<QVariantList> listRunningApplications() override { co_return QVariantList(); }
    QCoro::Task<QByteArray> getApplicationIcon(QString) override { co_return QByteArray(); }
    QCoro::Task<> quitApplication(int) override { co_return; }
};

const QUrl detailsPage(QStringLiteral("qrc:/Kiosk/DesktopFilesetDetailsScreen.qml"));
const QUrl informationPage(QStringLiteral("qrc:/Kiosk/DesktopInformationScreen.qml"));

ZpcldServerApiSettings settingsWithUiFolder(const QString &folder)
{
    ZpcldServerApiSettings settings;
    settings.uiSettingsFolder = folder;
    return settings;
}

// The kiosk's user interface against the demo daemon, offscreen.
struct Kiosk {
    Kiosk()
        : configuration((daemon.listen(0), daemon.port()))
        , api(configuration, ZpcldServerApiServices{urlOpener, platform, location, ipAddressFinder, fastUserSwitch},
              settingsWithUiFolder(emptyFolder.path()))
        , ui(KioskUiDependencies{configuration, api, urlOpener, platform, channel,
                                 [] { return std::unique_ptr<LocalNotificationsService>(); },
                                 [] { return std::make_unique<NoRunningApplications>(); }, &tray,
                                 QStringLiteral("en_US")})
    {
        daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json"));
        daemon.setConnected(true);
        ipAddressFinder.addresses = {{QStringLiteral("10.20.30.41"), QStringLiteral("Ethernet")},
                                     {QStringLiteral("192.168.178.23"), QStringLiteral("Wi-Fi")}};
        api.init();
    }

    bool start()
    {
        if (!QCoro::waitFor(ui.start())) {
            return false;
        }
        window()->resize(1280, 800);
        return QTest::qWaitFor([this] { return api.controllerState().has_value(); }, 5000);
    }

    Navigator &navigator() const { return ui.app()->navigator(); }
    QQuickWindow *window() const { return ui.app()->window(); }
    QQuickItem *item(const char *name) const { return test::findItem(window(), QLatin1String(name)); }
    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    bool shown(const char *name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible() && found->opacity() > 0;
    }
    void click(const char *name) const
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, name);
        clickItem(target);
    }
    void clickItem(QQuickItem *target) const
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // The first card of the grid drawn inside the window.
    QQuickItem *firstVisibleCard() const
    {
        QList<QQuickItem *> cards;
        test::collectItemsWithPrefix(window()->contentItem(), QStringLiteral("filesetCard_"), cards);
        const QRectF view(QPointF(0, 0), window()->size());
        for (QQuickItem *card : cards) {
            const QRectF area = card->mapRectToScene(card->boundingRect());
            if (card->isVisible() && view.contains(area)) {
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
    void screenshot(const QString &name) const
    {
        QTest::qWait(50); // icons and images load asynchronously
        const QString folder = QDir(QStringLiteral(KIOSK_SCREENSHOT_DIR)).absolutePath();
        QDir().mkpath(folder);
        QVERIFY(window()->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    void pushState()
    {
        QSignalSpy updates(&api, &ServerApi::onUpdate);
        daemon.pushControllerState();
        QVERIFY(updates.wait(5000));
    }

    ZpcldSimulator daemon;
    QTemporaryDir emptyFolder;
    FixedConfigurationService configuration;
    FakeOpenUrlService urlOpener;
    FakeKioskPlatformService platform;
    FakeLocationService location;
    FakeIpAddressFinder ipAddressFinder;
    FakeFastUserSwitchChannel fastUserSwitch;
    NativeChannel channel;
    FakeTrayIconBackend tray;
    ZpcldServerApi api;
    KioskUi ui;
};

QString cardTitle(QQuickItem *card)
{
    QList<QQuickItem *> titles;
    test::collectItems(card, QStringLiteral("cardTitle"), titles);
    return titles.isEmpty() ? QString() : titles.first()->property("text").toString();
}

} // namespace

class TestScreensUi : public QObject {
    Q_OBJECT

private slots:
    void detailsOfAnInstalledFilesetAndReinstall()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        kiosk.navigator().push(QStringLiteral("filesetDetails"), detailsPage, {{QStringLiteral("filesetRevisionId"), 1101}});
        QTRY_COMPARE(kiosk.text("filesetTitle"), QStringLiteral("Quillmark Writer"));
        QCOMPARE(kiosk.text("filesetPublisher"), QStringLiteral("Quillmark Software"));
        QTRY_VERIFY(kiosk.shown("reinstallButton"));
        QVERIFY(!kiosk.shown("appStoreButton"));
        QVERIFY(kiosk.shown("statusBadge-installed"));
        QVERIFY(kiosk.shown("fullDescription"));
        QVERIFY(!kiosk.shown("readMoreButton"));
        kiosk.screenshot(QStringLiteral("details-installed"));

        kiosk.daemon.clearReceived();
        kiosk.click("reinstallButton");
        QVERIFY(kiosk.daemon.waitForReceived(QStringLiteral("reinstallReq")));

        kiosk.click("backButton");
        QTRY_COMPARE(kiosk.navigator().depth(), 1);
    }

    void cardOpensItsDetails()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = kiosk.firstVisibleCard()));
        const QString title = cardTitle(card);
        QVERIFY(!title.isEmpty());
        kiosk.clickItem(card);
        QTRY_COMPARE(kiosk.navigator().depth(), 2);
        QTRY_COMPARE(kiosk.text("filesetTitle"), title);
        kiosk.screenshot(QStringLiteral("details-from-card"));
    }

    void longHtmlDescriptionFoldsAndUnfolds()
    {
        Kiosk kiosk;
        QJsonObject fileset = kiosk.daemon.fileset(1111);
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
        kiosk.navigator().push(QStringLiteral("filesetDetails"), detailsPage, {{QStringLiteral("revisionId"), 1111}});
        QTRY_COMPARE(kiosk.text("filesetTitle"), QStringLiteral("Fernwood IDE"));
        QTRY_VERIFY(kiosk.shown("foldedDescription"));
        QTRY_VERIFY(!kiosk.shown("fullDescription")); // after the cross-fade
        QCOMPARE(kiosk.text("readMoreButton"), QStringLiteral("Read More"));
        const qreal foldedHeight = kiosk.item("foldedDescription")->height();
        kiosk.screenshot(QStringLiteral("details-folded"));

        kiosk.click("readMoreButton");
        QTRY_COMPARE(kiosk.text("readMoreButton"), QStringLiteral("Read Less"));
        QTRY_VERIFY(kiosk.shown("fullDescription") && !kiosk.shown("foldedDescription"));
        QVERIFY(kiosk.item("fullDescription")->height() > foldedHeight);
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
        QVERIFY(kiosk.daemon.removeFileset(1105));
        kiosk.pushState();
        QTRY_COMPARE(kiosk.navigator().depth(), 1);
        QTRY_VERIFY(!kiosk.item("desktopFilesetDetailsScreen"));
    }

    void informationSpinnerThenTablesAndVerify()
    {
        Kiosk kiosk;
        QVERIFY(kiosk.start());
        kiosk.navigator().push(QStringLiteral("information"), informationPage, {{QStringLiteral("refreshInterval"), 300}});
        QTRY_VERIFY(kiosk.item("desktopInformationScreen"));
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
        QVERIFY(kiosk.daemon.waitForReceived(QStringLiteral("verifyReq")));
        QTRY_COMPARE(kiosk.text("verifyButtonText"), QStringLiteral("Verify Request Accepted"));

        kiosk.click("backButton");
        QTRY_COMPARE(kiosk.navigator().depth(), 1);
    }

    void informationServerUnreachable()
    {
        Kiosk kiosk;
        kiosk.daemon.setConnected(false);
        QVERIFY(kiosk.start());
        kiosk.navigator().push(QStringLiteral("information"), informationPage, {{QStringLiteral("refreshInterval"), 100}});
        QTRY_VERIFY(kiosk.shown("informationContent"));
        QVERIFY(kiosk.shown("informationConnectionMessage"));
        QCOMPARE(kiosk.tableValues().count(QStringLiteral("Not connected")), 2);
        kiosk.screenshot(QStringLiteral("information-not-connected"));
    }
};

QTEST_MAIN(TestScreensUi)
#include "tst_screens_ui.moc"
