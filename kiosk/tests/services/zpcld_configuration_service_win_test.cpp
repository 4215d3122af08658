/*
 * These tests run ZpcldConfigurationServiceWin against a fake registry whose contents, failures
 * and counters sit in one FakeRegistryState shared by the test and the fake. A test sets the
 * state, then either loads once through getConfiguration() or subscribes with onUpdate() and calls
 * change() to signal a modification. Results come through the event loop, so the tests wait with
 * QCoro::waitFor() or QTRY_COMPARE before they check values. The counts of opened and closed keys
 * and watches show that handles are released on success, failure and cancellation.
 */
#include "captured_log.h"
#include "fake_configuration_registry.h"

#include "services/config/config_reader_exception.h"
#include "services/config/windows_exception.h"
#include "services/config/zpcld_configuration_service_win.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace std::chrono_literals;

// Lets the record travel in a QVariant, which the "expected" column of the data table needs.
Q_DECLARE_METATYPE(ZpcldAppConfiguration)

namespace {

using Values = std::map<std::wstring, FakeRegistryState::Value>;

// Used only to build the expected messages; the service has to come up with the same path by
// itself.
const QString kKeyPath = QStringLiteral("SOFTWARE\\WOW6432Node\\Zephrin\\WinClient");

// n counts from 1 like the registry names, while the array counts from 0: withBooster(2, "relay1",
// 0) fills boosters[1]. It must lie between 1 and 5. The other fields keep their defaults.
ZpcldAppConfiguration withBooster(int n, const QString &server, int port)
{
    ZpcldAppConfiguration configuration;
    configuration.boosters[std::size_t(n - 1)] = BoosterConfig{server, port};
    return configuration;
}

// Waits for a task that fails and gives the failure's text (QCoro::waitFor
// does not pass exceptions on).
QCoro::Task<> catchFailure(QCoro::Task<ZpcldAppConfiguration> task, std::shared_ptr<QString> failure)
{
    // Only KioskException and types derived from it are turned into text. The string is shared, so
    // it stays valid for the coroutine however long the task takes.
    try {
        co_await std::move(task);
    } catch (const KioskException &error) {
        *failure = error.toString();
    }
}

// Collects what a subscription delivers. The listeners capture this object's address, so it must
// not move and must outlive the subscription; the tests declare it first, and locals are destroyed
// in reverse order.
struct Deliveries {
    QList<ZpcldAppConfiguration> values;
    QStringList errors;

    AppConfigurationService<ZpcldAppConfiguration>::Listener listener()
    {
        return [this](const ZpcldAppConfiguration &configuration) { values << configuration; };
    }
    AppConfigurationService<ZpcldAppConfiguration>::ErrorListener errorListener()
    {
        return [this](const QString &error) { errors << error; };
    }
};

} // namespace

class ZpcldConfigurationServiceWinTest : public QObject {
    Q_OBJECT

private:
    // Shared with the fake registry inside the service, so a test can change values and failures
    // after the service is built and still read the counters.
    std::shared_ptr<FakeRegistryState> m_state;
    std::unique_ptr<ZpcldConfigurationServiceWin> m_service;

    ZpcldAppConfiguration read() { return QCoro::waitFor(m_service->getConfiguration()); }

    // Needs m_state to be set, because the fake takes its pointer here. Calling it again replaces
    // the service from init(). The interval is the pause between two passes of a watch.
    void makeService(std::chrono::milliseconds interval = 5ms)
    {
        m_service = std::make_unique<ZpcldConfigurationServiceWin>(
            std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] "))),
            std::make_unique<FakeConfigurationRegistry>(m_state), interval);
    }

private slots:
    void init()
    {
        // A new state for each test and data row, so the counters start afresh and exact counts
        // can be compared.
        m_state = std::make_shared<FakeRegistryState>();
        makeService();
    }

    void valuesGiveTheRecord_data()
    {
        QTest::addColumn<std::shared_ptr<Values>>("values");
        QTest::addColumn<ZpcldAppConfiguration>("expected");

        QTest::newRow("empty key") << std::make_shared<Values>() << ZpcldAppConfiguration{};

        ZpcldAppConfiguration full;
        full.server = QStringLiteral("mgmt.example.test");
        full.kioskPort = 20021;
        full.monitorPort = 20011;
        full.primaryPort = 20016;
        full.debugLevel = 100;
        full.fileCheckInterval = 3600;
        full.tickleInterval = 60;
        full.allowedUrlSchemes = QStringLiteral("tvsession,remote-help");
        // Gives relay1 with port 30001 up to relay5 with port 30005; the loop below stores the
        // same pairs under booster1 and booster1Port up to booster5 and booster5Port.
        for (int n = 1; n <= 5; ++n) {
            full.boosters[std::size_t(n - 1)] = BoosterConfig{QStringLiteral("relay%1").arg(n), 30000 + n};
        }
        auto all = std::make_shared<Values>(Values{
            {L"server", std::wstring(L"mgmt.example.test")}, {L"kioskPort", std::int64_t(20021)},
            {L"monitorPort", std::int64_t(20011)}, {L"primaryPort", std::int64_t(20016)},
            {L"debugLevel", std::int64_t(100)}, {L"fileCheckInterval", std::int64_t(3600)},
            {L"tickleInterval", std::int64_t(60)}, {L"allowedUrlSchemes", std::wstring(L"tvsession,remote-help")}});
        for (int n = 1; n <= 5; ++n) {
            (*all)[L"booster" + std::to_wstring(n)] = std::wstring(L"relay" + std::to_wstring(n));
            (*all)[L"booster" + std::to_wstring(n) + L"Port"] = std::int64_t(30000 + n);
        }
        QTest::newRow("every value") << all << full;

        // The type has to match: digits stored as text are not parsed, so kioskPort keeps its
        // default.
        QTest::newRow("port stored as text is ignored")
            << std::make_shared<Values>(Values{{L"kioskPort", std::wstring(L"20021")}}) << ZpcldAppConfiguration{};
        QTest::newRow("server stored as a number is ignored")
            << std::make_shared<Values>(Values{{L"server", std::int64_t(7)}}) << ZpcldAppConfiguration{};
        QTest::newRow("values of other types are ignored")
            << std::make_shared<Values>(Values{{L"server", FakeRegistryState::OtherType{}},
                                               {L"debugLevel", FakeRegistryState::OtherType{}}})
            << ZpcldAppConfiguration{};

        // 2^40 and 4294967295 both exceed the int limit of 2147483647 and leave the defaults. The
        // second would turn into -1 if it were merely cut to 32 bits, so this row catches a
        // narrowing cast. A real -1 fits and is kept.
        ZpcldAppConfiguration huge;
        huge.monitorPort = -1;
        QTest::newRow("numbers beyond the record's range are ignored")
            << std::make_shared<Values>(Values{{L"kioskPort", std::int64_t(1) << 40},
                                               {L"primaryPort", std::int64_t(4294967295LL)},
                                               {L"monitorPort", std::int64_t(-1)}})
            << huge;

        // Name and port are read independently: a name alone leaves port 0, and a port alone
        // leaves the placeholder name. An empty name is a value of its own and replaces the
        // placeholder.
        QTest::newRow("booster 2 without its port")
            << std::make_shared<Values>(Values{{L"booster2", std::wstring(L"relay1")}})
            << withBooster(2, QStringLiteral("relay1"), 0);
        QTest::newRow("booster port without its name")
            << std::make_shared<Values>(Values{{L"booster5Port", std::int64_t(9)}})
            << withBooster(5, QStringLiteral("no.booster.set"), 9);
        QTest::newRow("empty booster name")
            << std::make_shared<Values>(Values{{L"booster3", std::wstring()}}) << withBooster(3, QString(), 0);
    }

    void valuesGiveTheRecord()
    {
        QFETCH(std::shared_ptr<Values>, values);
        QFETCH(ZpcldAppConfiguration, expected);
        // The service already exists at this point; it sees these values because it reads the
        // shared state only when asked.
        m_state->values = *values;
        CapturedLog log;

        QCOMPARE(read(), expected);
        // The same three lines are expected for each row, so ignored values leave no warning in
        // the log.
        QCOMPARE(log.lines(), QStringList({
                                  QStringLiteral("FINE [config] loading configuration"),
                                  QStringLiteral("FINE [config] configuration loaded"),
                                  QStringLiteral("FINEST [config] ZpcldAppConfiguration"),
                              }));
        // One load opens the key once and closes it again before the result is compared.
        QCOMPARE(m_state->keysOpened, 1);
        QCOMPARE(m_state->keysClosed, 1);
    }

    // isSet() looks for the placeholder, not for text: the empty name of booster 2 counts as set.
    // Boosters 4 and 5 have no values and keep the placeholder by default.
    void boosterIsSetUnlessItHasThePlaceholderName()
    {
        m_state->values = {{L"booster1", std::wstring(L"no.booster.set")}, {L"booster2", std::wstring()},
                           {L"booster3", std::wstring(L"relay1")}};
        const ZpcldAppConfiguration configuration = read();
        QVERIFY(!configuration.boosters[0].isSet());
        QVERIFY(configuration.boosters[1].isSet());
        QVERIFY(configuration.boosters[2].isSet());
        QVERIFY(!configuration.boosters[3].isSet());
        QVERIFY(!configuration.boosters[4].isSet());
    }

    void missingKeyGivesDefaultsAndOneErrorLine()
    {
        m_state->keyExists = false;
        CapturedLog log;

        QCOMPARE(read(), ZpcldAppConfiguration{});
        QCOMPARE(log.linesAt(QStringLiteral("SEVERE")),
                 QStringList(QStringLiteral("SEVERE [config] failed to load configuration, falling back to defaults"
                                            " ### ConfigReaderException: Failed to open registry key \"%1\": "
                                            "The system cannot find the file specified. (2)")
                                 .arg(kKeyPath)));
        QCOMPARE(log.lines().size(), 2);
        // A failed open is not counted, so there is no key to close either.
        QCOMPARE(m_state->keysOpened, 0);
    }

    // Called directly, open() throws; the fallback to defaults is added by getConfiguration().
    void openFailsWithConfigReaderException()
    {
        m_state->keyExists = false;
        try {
            m_service->open();
            QFAIL("open() did not fail");
        } catch (const ConfigReaderException &error) {
            QCOMPARE(error.toString(),
                     QStringLiteral("ConfigReaderException: Failed to open registry key \"%1\": "
                                    "The system cannot find the file specified. (2)")
                         .arg(kKeyPath));
        }
    }

    void systemErrorWhileReadingPassesThroughAndClosesTheKey()
    {
        m_state->values = {{L"server", std::wstring(L"mgmt.example.test")}};
        // The key opens normally and the failure comes on one value, so the service has to close
        // the key while the exception passes through.
        m_state->readErrors = {{L"monitorPort", 5}};
        CapturedLog log;

        QVERIFY_THROWS_EXCEPTION(WindowsException, m_service->readConfiguration());
        QCOMPARE(m_state->keysClosed, 1);
        // A WindowsException is not replaced by defaults as a ConfigReaderException is: it reaches
        // the caller of getConfiguration() and leaves no SEVERE line.
        auto failure = std::make_shared<QString>();
        QCoro::waitFor(catchFailure(m_service->getConfiguration(), failure));
        QCOMPARE(*failure, QStringLiteral("WindowsException: System failure. (5)"));
        QCOMPARE(m_state->keysOpened, 2);
        QCOMPARE(m_state->keysClosed, 2);
        QVERIFY(log.linesAt(QStringLiteral("SEVERE")).isEmpty());

        // A later call opens the key afresh.
        m_state->readErrors.clear();
        QCOMPARE(read().server, QStringLiteral("mgmt.example.test"));
        QCOMPARE(m_state->keysOpened, 3);
        QCOMPARE(m_state->keysClosed, 3);
    }

    void watchDeliversAtOnceAndAfterEachChange()
    {
        // An hour between tests: only the first pass can run during the test.
        makeService(std::chrono::hours(1));
        m_state->values = {{L"debugLevel", std::int64_t(11)}};
        Deliveries deliveries;
        auto subscription = m_service->onUpdate(deliveries.listener(), deliveries.errorListener());
        // With an hour between passes, this succeeds only if the first delivery does not wait for
        // the interval.
        QTRY_COMPARE(deliveries.values.size(), 1);
        QCOMPARE(deliveries.values[0].debugLevel, 11);
        QCOMPARE(m_state->watchesOpened, 1);
    }

    void watchDeliversEachNotifiedChange()
    {
        Deliveries deliveries;
        auto subscription = m_service->onUpdate(deliveries.listener(), deliveries.errorListener());
        QTRY_COMPARE(deliveries.values.size(), 1);
        // 10 is the default, as the registry is still empty.
        QCOMPARE(deliveries.values[0].debugLevel, 10);

        // The value is stored before change() signals it, so the reading that follows the signal
        // finds 100.
        m_state->values[L"debugLevel"] = std::int64_t(100);
        m_state->change();
        QTRY_COMPARE(deliveries.values.size(), 2);
        QCOMPARE(deliveries.values[1].debugLevel, 100);

        // A notified change with equal values is delivered too.
        m_state->change();
        QTRY_COMPARE(deliveries.values.size(), 3);
        QCOMPARE(deliveries.values[2], deliveries.values[1]);
        QVERIFY(deliveries.errors.isEmpty());
    }

    void watchDeliversNothingWithoutAChange()
    {
        Deliveries deliveries;
        auto subscription = m_service->onUpdate(deliveries.listener(), deliveries.errorListener());
        QTRY_COMPARE(deliveries.values.size(), 1);
        // Many passes of the 5 ms loop.
        QTest::qWait(100);
        QCOMPARE(deliveries.values.size(), 1);
        // The key was opened once for the first delivery; the idle passes don't open it again.
        QCOMPARE(m_state->keysOpened, 1);
    }

    void eachSubscriptionHasAWatchOfItsOwn()
    {
        Deliveries first;
        Deliveries second;
        // The error listener may be left out.
        auto firstSubscription = m_service->onUpdate(first.listener());
        auto secondSubscription = m_service->onUpdate(second.listener());
        QTRY_COMPARE(first.values.size(), 1);
        QTRY_COMPARE(second.values.size(), 1);
        QCOMPARE(m_state->watchesOpened, 2);

        secondSubscription.reset();
        // Checked without waiting: destroying a subscription closes its watch at once, and the
        // other one stays open.
        QCOMPARE(m_state->watchesClosed, 1);
        m_state->change();
        QTRY_COMPARE(first.values.size(), 2);
        // Six intervals of 5 ms, enough for a watch that was still running to deliver.
        QTest::qWait(30);
        QCOMPARE(second.values.size(), 1);
    }

    void cancelledWatchClosesItsKeyAndDeliversNothingMore()
    {
        Deliveries deliveries;
        auto subscription = m_service->onUpdate(deliveries.listener());
        QTRY_COMPARE(deliveries.values.size(), 1);
        subscription.reset();
        QCOMPARE(m_state->watchesClosed, 1);
        m_state->change();
        QTest::qWait(30);
        QCOMPARE(deliveries.values.size(), 1);
    }

    void subscriptionCancelledBeforeItStartsOpensNothing()
    {
        Deliveries deliveries;
        // onUpdate() only schedules the first pass. The subscription is destroyed before the event
        // loop runs, so no watch is ever opened.
        m_service->onUpdate(deliveries.listener()).reset();
        QTest::qWait(20);
        QCOMPARE(m_state->watchesOpened, 0);
        QVERIFY(deliveries.values.isEmpty());
    }

    void listenerMayCancelItsWatchWhileBeingCalled()
    {
        std::unique_ptr<ConfigurationSubscription> subscription;
        int calls = 0;
        // The listener destroys the subscription that is calling it, so the watch must not touch
        // what the subscription owned after the call returns. This also relies on the first call
        // coming later than onUpdate(), when the variable has been assigned.
        subscription = m_service->onUpdate([&](const ZpcldAppConfiguration &) {
            ++calls;
            subscription.reset();
        });
        QTRY_COMPARE(calls, 1);
        QCOMPARE(m_state->watchesClosed, 1);
        m_state->change();
        QTest::qWait(30);
        QCOMPARE(calls, 1);
    }

    // A subscriber gets the failure as an error and no default record, unlike a caller of
    // getConfiguration(). The text comes without the exception's type name in front.
    void missingKeyAtSubscriptionIsReportedToTheListener()
    {
        m_state->keyExists = false;
        Deliveries deliveries;
        auto subscription = m_service->onUpdate(deliveries.listener(), deliveries.errorListener());
        QTRY_COMPARE(deliveries.errors.size(), 1);
        QCOMPARE(deliveries.errors[0], QStringLiteral("Failed to open registry key \"%1\": "
                                                      "The system cannot find the file specified. (2)")
                                           .arg(kKeyPath));
        QVERIFY(deliveries.values.isEmpty());
    }

    // Each row picks a different step of a running watch to fail, and all three must end in the
    // same way.
    void systemErrorInTheWatchIsLoggedAndEndsIt_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("testing the event") << 0;
        QTest::newRow("arming the notification") << 1;
        QTest::newRow("reading a value") << 2;
    }

    void systemErrorInTheWatchIsLoggedAndEndsIt()
    {
        QFETCH(int, failure);
        Deliveries deliveries;
        auto subscription = m_service->onUpdate(deliveries.listener(), deliveries.errorListener());
        // The failure is set only after the first delivery, so that it hits a running watch and
        // not its start.
        QTRY_COMPARE(deliveries.values.size(), 1);

        CapturedLog log;
        switch (failure) {
        case 0:
            m_state->testError = 6;
            break;
        case 1:
            m_state->armError = 6;
            break;
        default:
            m_state->readErrors = {{L"server", 6}};
            break;
        }
        // Sets the watch going again, so that it gets as far as arming and reading, where two of
        // the failures lie.
        m_state->change();
        const QString expected = QStringLiteral("FINEST Exception while watching registry key \"%1\": "
                                                "WindowsException: System failure. (6), stopping watch")
                                     .arg(kKeyPath);
        QTRY_VERIFY(log.lines().contains(expected));
        QTRY_COMPARE(m_state->watchesClosed, 1);

        // The watch stays ended, also after the failure is gone.
        m_state->testError = m_state->armError = 0;
        m_state->readErrors.clear();
        m_state->change();
        // Neither listener hears of the end: no value or error arrives after the failure, and the
        // single opened watch shows that it isn't restarted.
        QTest::qWait(30);
        QCOMPARE(deliveries.values.size(), 1);
        QVERIFY(deliveries.errors.isEmpty());
        QCOMPARE(m_state->watchesOpened, 1);
    }
};

QTEST_GUILESS_MAIN(ZpcldConfigurationServiceWinTest)
#include "zpcld_configuration_service_win_test.moc"
