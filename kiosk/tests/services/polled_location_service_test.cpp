/*
 * Drives the polled location service with a scripted position provider and checks what each run of
 * statuses turns into. The service gets a factory, a time-out and a poll interval; the factory
 * builds a provider that plays back its script and counts the status reads in a variable of the
 * test. Requests are coroutines, awaited to their end and reduced to a short text: "fix" or the
 * name of the failure. The answer and the number of polls are then compared with the table.
 */
#include "services/platform/polled_location_service.h"
#include "support/wait_for.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(PositionStatus)

namespace {

// Answers start() with the first scripted status and each later status()
// with the next one; the last one repeats.
class ScriptedPositionProvider : public PositionProvider {
public:
    // The counter belongs to the test and must outlive the provider. The provider itself is handed
    // over to the service, so the test cannot ask it afterwards.
    ScriptedPositionProvider(QList<PositionStatus> script, std::optional<PositionFix> report, int *statusReads)
        : m_script(std::move(script)), m_report(report), m_statusReads(statusReads)
    {
    }

    PositionStatus start() override { return next(); }
    PositionStatus status() override
    {
        // Counts polls alone: start() takes a script entry too but leaves the counter as it is.
        ++*m_statusReads;
        return next();
    }
    std::optional<PositionFix> fix() override { return m_report; }

private:
    PositionStatus next()
    {
        // The index stops at the last entry. With {starting, running} the calls give starting,
        // running, running and so on. The script must hold at least one entry, or the index would
        // become -1.
        const PositionStatus status = m_script.at(std::min<qsizetype>(m_given, m_script.size() - 1));
        ++m_given;
        return status;
    }

    QList<PositionStatus> m_script;
    std::optional<PositionFix> m_report;
    int *m_statusReads;
    qsizetype m_given = 0;
};

// The five numbers differ from each other, so two fields swapped on the way to the location would
// show up.
const PositionFix munich{48.1, 11.5, 520, 12.5, 3.5};
constexpr auto timeout = std::chrono::milliseconds(8);
constexpr auto pollInterval = std::chrono::milliseconds(1);
// 8 ms divided by the 1 ms interval; it has to follow a change of either constant above.
constexpr int pollsUntilTimeout = 8;

// The failure's kind, or "fix".
QString answerOf(QCoro::Task<KioskLocation> request, KioskLocation *location)
{
    try {
        *location = test::waitFor(std::move(request));
        return QStringLiteral("fix");
    } catch (const GeolocationFailure &failure) {
        // Catching by reference keeps the derived kind, so its own name comes back. The location
        // stays as the caller left it.
        return failure.typeName();
    }
}

} // namespace

class TestPolledLocationService : public QObject {
    Q_OBJECT

private slots:
    void statusesBecomeTheLocationAnswers_data()
    {
        using S = PositionStatus;
        QTest::addColumn<QList<PositionStatus>>("script");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("statusReads");

        // In the rows with 0 reads the answer of start() settles the request and no poll follows.
        QTest::newRow("no location service") << QList{S::noService} << true << "NoGeolocationService" << 0;
        QTest::newRow("no position provider") << QList{S::notSupported} << true << "NoGeolocationService" << 0;
        QTest::newRow("access refused on asking") << QList{S::accessDenied} << true << "NoGeolocationPermission" << 0;
        QTest::newRow("providers without a position") << QList{S::failed} << true << "GeolocationFailure" << 0;
        QTest::newRow("position at once") << QList{S::running} << true << "fix" << 0;
        // start() takes the first "starting"; the two polls read "starting" and "running", hence 2
        // reads.
        QTest::newRow("position after starting") << QList{S::starting, S::starting, S::running} << true << "fix" << 2;
        QTest::newRow("refused while starting") << QList{S::starting, S::accessDenied} << true << "NoGeolocationPermission" << 1;
        QTest::newRow("switched off while starting") << QList{S::starting, S::notSupported} << true << "NoGeolocationService" << 1;
        QTest::newRow("failing while starting") << QList{S::starting, S::starting, S::failed} << true << "GeolocationFailure" << 2;
        // The single entry repeats, so the polls go on until the time-out: 8 reads.
        QTest::newRow("still starting at the time-out") << QList{S::starting} << true << "GeolocationFailure" << pollsUntilTimeout;
        // The provider runs but its fix() stays empty. Running alone must not end the request, so
        // polling lasts the full 8 reads.
        QTest::newRow("running without a report until the time-out") << QList{S::running} << false << "GeolocationFailure" << pollsUntilTimeout;
    }

    void statusesBecomeTheLocationAnswers()
    {
        QFETCH(QList<PositionStatus>, script);
        QFETCH(bool, reports);
        QFETCH(QString, answer);
        QFETCH(int, statusReads);
        int reads = 0;
        PolledLocationService service(
            [&] {
                // Without a report the provider gets an empty optional, which its fix() then
                // returns.
                return std::make_unique<ScriptedPositionProvider>(script, reports ? std::optional(munich) : std::nullopt,
                                                                  &reads);
            },
            timeout, pollInterval);
        KioskLocation location;
        // The millisecond taken off keeps a stamp made in the same instant, or cut to whole
        // milliseconds, from looking too early.
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        QCOMPARE(answerOf(service.getCurrentPosition(), &location), answer);
        QCOMPARE(reads, statusReads);
        // The failure rows leave the location at its defaults, so there is nothing more to
        // compare.
        if (answer == QStringLiteral("fix")) {
            QCOMPARE(location.latitude, munich.latitude);
            QCOMPARE(location.longitude, munich.longitude);
            QCOMPARE(location.altitude, munich.altitude);
            QCOMPARE(location.accuracy, munich.accuracy);
            QCOMPARE(location.altitudeAccuracy, munich.altitudeAccuracy);
            const QDateTime stamp = QDateTime::fromString(location.timestamp, Qt::ISODateWithMs);
            // The text must parse as ISO with milliseconds and carry its UTC mark; a local time
            // without one would fail the time spec check.
            QVERIFY2(stamp.isValid() && stamp >= before && stamp.timeSpec() == Qt::UTC, qPrintable(location.timestamp));
        }
    }

    void noProviderAnswersServiceOff()
    {
        // The factory may return null; the request then has to end like one without a location
        // service.
        PolledLocationService service([] { return std::unique_ptr<PositionProvider>(); }, timeout, pollInterval);
        KioskLocation location;
        QCOMPARE(answerOf(service.getCurrentPosition(), &location), QStringLiteral("NoGeolocationService"));
    }

    void eachRequestOpensTheServiceAfresh()
    {
        int created = 0;
        int reads = 0;
        PolledLocationService service(
            [&] {
                ++created;
                return std::make_unique<ScriptedPositionProvider>(QList{PositionStatus::running}, munich, &reads);
            },
            timeout, pollInterval);
        KioskLocation location;
        QCOMPARE(answerOf(service.getCurrentPosition(), &location), QStringLiteral("fix"));
        QCOMPARE(answerOf(service.getCurrentPosition(), &location), QStringLiteral("fix"));
        // A provider kept from the first request would leave the count at 1.
        QCOMPARE(created, 2);
    }
};

QTEST_GUILESS_MAIN(TestPolledLocationService)
#include "polled_location_service_test.moc"
