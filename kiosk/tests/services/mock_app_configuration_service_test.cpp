/*
 * Pins down the default configuration record, the equality of records, the text of a reader
 * exception and the behaviour of the mock service that hands the record out. The plain-type cases
 * need no event loop. The service cases do: a coroutine helper awaits the configuration and stores
 * it in a shared optional, which the test polls while events run. A last case subscribes to
 * updates and expects silence.
 */
#include "services/config/config_reader_exception.h"
#include "services/config/mock_app_configuration_service.h"
#include "services/config/zpcld_app_configuration.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {

// The pointer is taken by value, so the coroutine frame keeps the optional alive while suspended.
// The service is held by reference and must outlive the task.
QCoro::Task<> readInto(MockAppConfigurationService<ZpcldAppConfiguration> &service,
                       std::shared_ptr<std::optional<ZpcldAppConfiguration>> result)
{
    *result = co_await service.getConfiguration();
}

} // namespace

class MockAppConfigurationServiceTest : public QObject {
    Q_OBJECT

private slots:
    void defaultRecord()
    {
        const ZpcldAppConfiguration configuration;
        QCOMPARE(configuration.server, QStringLiteral("no.server.set"));
        QCOMPARE(configuration.kioskPort, 20020);
        QCOMPARE(configuration.monitorPort, 20010);
        QCOMPARE(configuration.primaryPort, 20015);
        QCOMPARE(configuration.debugLevel, 10);
        QCOMPARE(configuration.fileCheckInterval, 86400);
        QCOMPARE(configuration.tickleInterval, 120);
        for (const BoosterConfig &booster : configuration.boosters) {
            QCOMPARE(booster, (BoosterConfig{QStringLiteral("no.booster.set"), 0}));
            // The placeholder name with port 0 has to count as not set, although the name is not
            // empty.
            QVERIFY(!booster.isSet());
        }
        QCOMPARE(configuration.toString(), QStringLiteral("ZpcldAppConfiguration"));
    }

    void equalityCoversEveryField()
    {
        const ZpcldAppConfiguration base;
        ZpcldAppConfiguration changed = base;
        // Changes a field nested inside an array element, which a comparison of the top-level
        // numbers alone would miss.
        changed.boosters[4].port = 1;
        QVERIFY(changed != base);
        // Starts again from the base, so that the interval alone makes the difference below.
        changed = base;
        changed.tickleInterval = 121;
        QVERIFY(changed != base);
        QCOMPARE(ZpcldAppConfiguration{}, base);
    }

    void configReaderExceptionText()
    {
        const ConfigReaderException error(QStringLiteral("bad file"));
        QCOMPARE(error.toString(), QStringLiteral("ConfigReaderException: bad file"));
        QCOMPARE(error.typeName(), QStringLiteral("ConfigReaderException"));
    }

    void yieldsTheDefaultRecordOnTheNextTurn()
    {
        MockAppConfigurationService<ZpcldAppConfiguration> service;
        auto result = std::make_shared<std::optional<ZpcldAppConfiguration>>();
        QCoro::Task<> reading = readInto(service, result);
        // A QCoro task runs at once up to its first suspension, so an empty result here shows that
        // the service did not answer synchronously.
        QVERIFY(!result->has_value());
        QTRY_VERIFY(result->has_value());
        QCOMPARE(**result, ZpcldAppConfiguration{});
    }

    void hasNoWatch()
    {
        MockAppConfigurationService<ZpcldAppConfiguration> service;
        int deliveries = 0;
        auto subscription = service.onUpdate([&](const ZpcldAppConfiguration &) { ++deliveries; }, {});
        QVERIFY(subscription);
        // Lets the event loop turn for 20 ms, so that a queued delivery would get its chance to be
        // counted.
        QTest::qWait(20);
        QCOMPARE(deliveries, 0);
    }
};

QTEST_GUILESS_MAIN(MockAppConfigurationServiceTest)
#include "mock_app_configuration_service_test.moc"
