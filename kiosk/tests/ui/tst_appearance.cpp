#include "kiosk_ui_harness.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "support/colour_rule.h"
#include "themes/kiosk_app_state.h"

#include <QTest>

namespace {

// The kiosk connected to the demo daemon, its catalogue on show.
struct DemoKiosk {
    DemoKiosk()
    {
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json")));
        daemon.setConnected(true);
        kiosk = std::make_unique<KioskUiHarness>(
            KioskUiHarness::Options{daemon.port(), QStringLiteral("en_US"), {}, std::chrono::milliseconds(50)});
        QVERIFY(kiosk->start());
        QVERIFY(QTest::qWaitForWindowExposed(kiosk->window()));
        QTRY_VERIFY(!kiosk->item("noConnectionMessage")->isVisible());
        QTRY_VERIFY(hasCards());
    }

    bool hasCards() const
    {
        QList<QQuickItem *> cards;
        test::collectItemsWithPrefix(kiosk->window()->contentItem(), QStringLiteral("filesetCard_"), cards);
        return !cards.isEmpty();
    }

    void open(const QString &link, const char *page)
    {
        kiosk->ui.app()->homeState().openLink(link);
        QTRY_VERIFY(kiosk->item(page) && kiosk->item(page)->isVisible());
        QTest::qWait(300); // page transitions and icons
    }

    ZpcldSimulator daemon;
    std::unique_ptr<KioskUiHarness> kiosk;
};

} // namespace

// The colour rule on the window as it is now, with a picture for people.
void checkColours(KioskUiHarness &kiosk, const QString &picture)
{
    kiosk.screenshot(picture);
    const QList<test::ColourProblem> problems = test::colourProblems(kiosk.window());
    QVERIFY2(problems.isEmpty(), qPrintable(picture + QLatin1Char('\n') + test::describe(problems)));
}

class TestAppearance : public QObject {
    Q_OBJECT

private slots:
    void everyScreenMeetsTheColourRule_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void everyScreenMeetsTheColourRule()
    {
        QFETCH(bool, dark);
        const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        DemoKiosk demo;
        demo.kiosk->ui.app()->state().theme()->setDark(dark);
        QTest::qWait(400); // colour animations
        checkColours(*demo.kiosk, QStringLiteral("appearance-home-") + scheme);
        if (QTest::currentTestFailed()) {
            return;
        }
        demo.open(QStringLiteral("zephrin-kiosk://fileset/1101"), "desktopFilesetDetailsScreen");
        checkColours(*demo.kiosk, QStringLiteral("appearance-details-") + scheme);
        if (QTest::currentTestFailed()) {
            return;
        }
        demo.open(QStringLiteral("zephrin-kiosk://device-info"), "desktopInformationScreen");
        checkColours(*demo.kiosk, QStringLiteral("appearance-information-") + scheme);
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
