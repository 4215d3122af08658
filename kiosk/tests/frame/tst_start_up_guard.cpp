/*
 * Covers the two safeguards around starting the kiosk: guardStartUp(), which turns a failing
 * start-up task into a severe log record and an exit code, and readStartUpConfiguration(), which
 * turns a failing read into default settings plus a note of the failure. Small coroutines and
 * configuration sources supply the good and bad cases, and the exit callback records its code
 * instead of ending the process.
 */
#include "log_capture.h"
#include "start_up_guard.h"
#include "support/wait_for.h"
#include "verify_mode.h"

#include <QCoro/QCoroTimer>

#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// A configuration source whose read fails with a chosen error.
class FailingConfigurationService : public AppConfigurationService<ZpcldAppConfiguration> {
public:
    QCoro::Task<ZpcldAppConfiguration> getConfiguration() override
    {
        throw std::runtime_error("registry hive unloaded");
        // Never reached, but a co_ keyword is what makes this function a coroutine. Without it the
        // exception would leave the call itself rather than the co_await on the task.
        co_return ZpcldAppConfiguration{};
    }
    std::unique_ptr<ConfigurationSubscription> onUpdate(Listener, ErrorListener) override { return {}; }
};

class PortConfigurationService : public AppConfigurationService<ZpcldAppConfiguration> {
public:
    QCoro::Task<ZpcldAppConfiguration> getConfiguration() override
    {
        ZpcldAppConfiguration configuration;
        configuration.kioskPort = 4242;
        co_return configuration;
    }
    std::unique_ptr<ConfigurationSubscription> onUpdate(Listener, ErrorListener) override { return {}; }
};

// The message is taken by value because the coroutine outlives the call expression; a reference
// could dangle once it is suspended.
QCoro::Task<> failAfterAWait(QString message)
{
    QTimer timer;
    timer.start(std::chrono::milliseconds(1));
    // Suspends once, so the failure arrives from the event loop and not while the task is being
    // created.
    co_await timer;
    throw PlainException(std::move(message),
                         std::make_shared<const std::runtime_error>(std::runtime_error("no display")));
}

QCoro::Task<> succeedAfterAWait()
{
    QTimer timer;
    timer.start(std::chrono::milliseconds(1));
    co_await timer;
}

} // namespace

class TestStartUpGuard : public QObject {
    Q_OBJECT

private slots:
    void failingStartUpLogsItsCauseAndExitsWithOne()
    {
        LogCapture capture;
        PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));
        QList<int> exits;
        test::waitFor(guardStartUp(failAfterAWait(QStringLiteral("window facility not ready")), &log,
                                   [&exits](int code) { exits.append(code); }));
        // Comparing the whole list also proves that the exit callback ran just once.
        QCOMPARE(exits, QList<int>{1});
        const LogRecord *severe = nullptr;
        for (const LogRecord &record : capture.records()) {
            if (record.level == LogLevel::Severe && record.message == QStringLiteral("[main] Start-up failed")) {
                severe = &record;
            }
        }
        // Stops the test here if no record matched, since the checks below dereference the
        // pointer.
        QVERIFY(severe);
        QVERIFY(severe->error);
        // The log shows the general name "Exception" for a PlainException, and the wrapped
        // runtime_error follows as its cause.
        QCOMPARE(severe->error->typeName, QStringLiteral("Exception"));
        QCOMPARE(severe->error->text, QStringLiteral("window facility not ready"));
        QVERIFY(severe->error->cause);
        QCOMPARE(severe->error->cause->text, QStringLiteral("no display"));
    }

    void startUpThatEndsWellExitsNothing()
    {
        LogCapture capture;
        PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));
        QList<int> exits;
        test::waitFor(guardStartUp(succeedAfterAWait(), &log, [&exits](int code) { exits.append(code); }));
        QVERIFY(exits.isEmpty());
        QVERIFY(!capture.containsPrefix(LogLevel::Severe, QStringLiteral("[main] ")));
    }

    void unexpectedConfigurationFailureGivesTheDefaults()
    {
        FailingConfigurationService source;
        const StartUpConfiguration read = test::waitFor(readStartUpConfiguration(&source));
        // Compared with a freshly built configuration, so the test still holds when the default
        // port changes.
        QCOMPARE(read.configuration.kioskPort, ZpcldAppConfiguration{}.kioskPort);
        QVERIFY(read.failure);
        QCOMPARE(read.failure->text, QStringLiteral("registry hive unloaded"));
    }

    void readConfigurationIsKept()
    {
        PortConfigurationService source;
        const StartUpConfiguration read = test::waitFor(readStartUpConfiguration(&source));
        QCOMPARE(read.configuration.kioskPort, 4242);
        // An empty failure is what distinguishes a configuration that was read from defaults that
        // replaced it.
        QVERIFY(!read.failure);
    }
};

QTEST_GUILESS_MAIN(TestStartUpGuard)
#include "tst_start_up_guard.moc"
