#include "frame/fake_tray_icon_backend.h"
#include "home_fixture.h"
#include "themes/kiosk_app.h"
#include "translate.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>

// The real home screen views against the simulated daemon, offscreen.
// Screenshots go to <build>/screenshots.
class TestDesktopHomeScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gridShowsSortedCardsAndCount();
    void categoryRowAndSearchNarrowTheGrid();
    void installFromCard();
    void uninstallAsksFirst();
    void appStoreErrorDialog();
    void lockedModalHidesTheScreen();

private:
    QQuickItem *item(const QString &objectName) const;
    QList<QQuickItem *> items(const QString &objectName) const;
    void click(QQuickItem *target);
    void screenshot(const QString &name);
    QString text(const QString &objectName) const;

    std::unique_ptr<FakeTrayIconBackend> m_tray;
    std::unique_ptr<KioskApp> m_app;
    std::unique_ptr<LinkFixture> m_link;
    QStringList m_messages;
};

void TestDesktopHomeScreen::init()
{
    m_link = std::make_unique<LinkFixture>();
    m_link->sim.setState(HomeFixture::catalogue());
    m_tray = std::make_unique<FakeTrayIconBackend>();
    KioskApp::Options options;
    options.uiSettings = UiSettingsModel::defaults();
    options.translate = lookupTranslate(QStringLiteral("en"));
    options.trayBackend = m_tray.get();
    m_app = std::make_unique<KioskApp>(options);
    DesktopHomeScreenState::Services services;
    services.serverApi = m_link->api.get();
    services.navigator = &m_app->navigator();
    services.timing.searchDebounce = std::chrono::milliseconds(20);
    services.timing.snackBars.success = std::chrono::milliseconds(200);
    m_messages.clear();
    connect(m_app->homeState().snackBars(), &SnackBarQueue::shown, this,
            [this](const QString &text, SnackBarType) { m_messages.append(text); });
    m_link->api->init();
    m_app->homeState().start(services);
    WindowOptions window;
    window.size = QSize(1400, 860);
    QVERIFY(m_app->load(window));
    m_app->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
    QTRY_COMPARE(m_app->homeState().itemCount(), 4);
    QTRY_VERIFY(!m_app->homeState().loading());
}

void TestDesktopHomeScreen::cleanup()
{
    m_app.reset();
    m_link.reset();
    m_tray.reset();
}

namespace {

// Visible items of the visual tree (views and loaders included).
void collect(QQuickItem *parent, const QString &objectName, QList<QQuickItem *> &found)
{
    for (QQuickItem *child : parent->childItems()) {
        if (!child->isVisible()) {
            continue;
        }
        if (child->objectName() == objectName) {
            found.append(child);
        }
        collect(child, objectName, found);
    }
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

QString TestDesktopHomeScreen::text(const QString &objectName) const
{
    QQuickItem *found = item(objectName);
    return found ? found->property("text").toString() : QString();
}

void TestDesktopHomeScreen::click(QQuickItem *target)
{
    QVERIFY(target);
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, centre.toPoint());
}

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
    QVERIFY(zeta->mapToScene({0, 0}).x() < alpha->mapToScene({0, 0}).x()); // Zeta first, then Alpha
    QCOMPARE(zeta->property("updateHint").toBool(), true);
    QCOMPARE(zeta->property("actionLabel").toString(), QStringLiteral("Install"));
    QCOMPARE(item(QStringLiteral("filesetCard_1"))->property("actionLabel").toString(), QStringLiteral("Uninstall"));
    screenshot(QStringLiteral("home"));
}

void TestDesktopHomeScreen::categoryRowAndSearchNarrowTheGrid()
{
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
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("1"));
    QTRY_VERIFY(item(QStringLiteral("clearSearchButton")));
    click(item(QStringLiteral("clearSearchButton")));
    QTRY_COMPARE(text(QStringLiteral("itemCount")), QStringLiteral("4"));
    QVERIFY(!item(QStringLiteral("clearSearchButton")));
}

void TestDesktopHomeScreen::installFromCard()
{
    m_link->sim.setFilesetProgression(2, QStringLiteral("install"),
                                      QJsonArray{QJsonObject{{"delayMs", 150}, {"status", "INSTALLING"}},
                                                 QJsonObject{{"delayMs", 150}, {"status", "INSTALLED"}}});
    QTRY_VERIFY(item(QStringLiteral("filesetCard_2")));
    QQuickItem *card = item(QStringLiteral("filesetCard_2"));
    QList<QQuickItem *> buttons;
    collect(card, QStringLiteral("actionButton"), buttons);
    QCOMPARE(buttons.size(), 1);
    click(buttons.first());
    QTRY_COMPARE(card->property("actionLabel").toString(), QStringLiteral("Requested"));
    QTRY_VERIFY(m_messages.contains(QStringLiteral("Installation successfully requested")));
    QTRY_COMPARE(item(QStringLiteral("filesetCard_2"))->property("actionLabel").toString(), QStringLiteral("Uninstall"));
    QTRY_VERIFY(m_messages.contains(QStringLiteral("Alpha successfully installed")));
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
    QVERIFY(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).isEmpty());
    click(item(QStringLiteral("confirmUninstallButton")));
    QTRY_COMPARE(m_link->sim.receivedOfType(QStringLiteral("uninstallReq")).size(), 1);
    QTRY_VERIFY(!item(QStringLiteral("confirmUninstallDialog")));
}

void TestDesktopHomeScreen::appStoreErrorDialog()
{
    m_link->sim.setFilesetProgression(2, QStringLiteral("install"),
                                      QJsonArray{QJsonObject{{"delayMs", 50}, {"status", "APP_STORE_FATAL_ERROR"}}});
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
    m_link->sim.pushControllerState();
    QTRY_VERIFY(item(QStringLiteral("lockedDeviceModal")));
    QCOMPARE(text(QStringLiteral("lockedModalTitle")), QStringLiteral("Device Locked"));
    QTRY_VERIFY(!item(QStringLiteral("filesetGrid")));
    screenshot(QStringLiteral("locked"));
    m_link->sim.setLockedStatus(false);
    m_link->sim.pushControllerState();
    QTRY_VERIFY(!item(QStringLiteral("lockedDeviceModal")));
    QTRY_VERIFY(item(QStringLiteral("filesetGrid")));
}

QTEST_MAIN(TestDesktopHomeScreen)
#include "tst_desktop_home_screen.moc"
