/*
 * Runs the verify mode in two ways against a ZpcldSimulator living in the test process:
 * in-process, by awaiting runVerifyMode on the api of a Link, and end to end, by starting the
 * built kiosk program through KioskProcess. Either way the simulator has to listen first, because
 * its port goes into the Link or into the program's configuration file. Waiting has to serve the
 * event loop, since the simulator answers from that same loop. The result is an exit code, 0 for
 * sent and 1 for failed, checked together with the requests the simulator received and the log
 * lines written.
 */
#include "../ui/fixed_configuration_service.h"
#include "log_capture.h"
#include "services/platform/fakes/fake_fast_user_switch_channel.h"
#include "services/platform/fakes/fake_ip_address_finder.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "services/platform/fakes/fake_location_service.h"
#include "services/platform/fakes/fake_open_url_service.h"
#include "support/free_port.h"
#include "verify_mode.h"
#include "zpcld/link/zpcld_server_api.h"
#include "zpcld_simulator.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A ZpcldServerApi wired to fake platform services and aimed at one port. Members are constructed
// in declaration order and destroyed in reverse, so api has to stay last: its constructor is given
// the configuration and the fakes, which must exist before it and outlast it.
struct Link {
    explicit Link(quint16 port)
        : configuration(port)
        , api(configuration, ZpcldServerApiServices{urlOpener, platform, location, ipAddressFinder, fastUserSwitch},
              settings())
    {
        // Done here so that a test can hand link.api straight to runVerifyMode.
        api.init();
    }
    static ZpcldServerApiSettings settings()
    {
        ZpcldServerApiSettings settings;
        // Small against the 300 ms of shortTimings, so that the pause between connection attempts
        // does not use up the connect timeout.
        settings.reconnectDelay = std::chrono::milliseconds(20);
        return settings;
    }
    FixedConfigurationService configuration;
    FakeOpenUrlService urlOpener;
    FakeKioskPlatformService platform;
    FakeLocationService location;
    FakeIpAddressFinder ipAddressFinder;
    FakeFastUserSwitchChannel fastUserSwitch;
    ZpcldServerApi api;
};

// Replaces the default waits of 4 s and 10 s, which would slow down the tests that run into them.
// Both values are equal, so the order of the two fields does not matter here.
const VerifyModeTimings shortTimings{std::chrono::milliseconds(300), std::chrono::milliseconds(300)};

// The kiosk program run with its configuration pointed at a port and its log
// in a folder of its own. The event loop keeps running while it runs, so an
// in-process simulator can answer it.
struct KioskProcess {
    // Declared before process and so destroyed after it: the QProcess destructor ends a child that
    // still runs, and its files are removed after that.
    QTemporaryDir folder;
    QProcess process;
    // Empty until the finished signal has been handled, which is how finish() and the tests tell a
    // running program from an ended one. A crash or a kill is stored as -1.
    std::optional<int> exitCode;
    // The folder of the kiosk's session socket; empty: one of its own, so
    // that no other kiosk on the machine takes the start over.
    QString runtimeFolder;
    // No display variables at all, as over SSH or from a service.
    bool withoutDisplay = false;

    // Reads the file anew on each call, below the XDG_STATE_HOME that start() sets. A log that
    // cannot be opened yields an empty string, so a check that a line is absent says something
    // only next to a check that another line is present.
    QString log() const
    {
        QFile file(folder.filePath(QStringLiteral("state/Zephrin/kiosk.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Writes the configuration, builds the environment and launches the program without waiting
    // for it. withoutDisplay and runtimeFolder are read here, so a test has to set them before
    // this call.
    void start(quint16 port, const QStringList &arguments)
    {
        QFile ini(folder.filePath(QStringLiteral("kiosk.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[General]\nkioskPort=" + QByteArray::number(port) + "\n");
        // Flushes the buffered text to disk; the child opens the file on its own and would
        // otherwise find it empty.
        ini.close();
        // The child inherits the environment of the test run, and the entries below replace or
        // remove what would make it depend on that machine.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZEPHRIN_KIOSK_CONFIG"), ini.fileName());
        environment.insert(QStringLiteral("XDG_STATE_HOME"), folder.filePath(QStringLiteral("state")));
        if (withoutDisplay) {
            // QT_QPA_PLATFORM goes too, because a value inherited from the test run would still
            // choose a platform for the child.
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
                environment.remove(QLatin1String(name));
            }
        } else {
            // Lets the program create its window on a machine that has no display.
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        // A folder set by the test is used as it is, which is how several programs come to share
        // one session.
        if (runtimeFolder.isEmpty()) {
            runtimeFolder = folder.filePath(QStringLiteral("runtime"));
            QDir().mkpath(runtimeFolder);
            // As the system makes it: the user's alone.
            QFile::setPermissions(runtimeFolder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        process.setProcessEnvironment(environment);
        // Connected before the start so that the end of a short run is not missed. The lambda
        // keeps this, so the struct must stay where it is while the program runs.
        QObject::connect(&process, &QProcess::finished, &process, [this](int code, QProcess::ExitStatus status) {
            // The code means nothing after a crash, so -1 takes its place and cannot be mistaken
            // for 0 or 1.
            exitCode = status == QProcess::NormalExit ? code : -1;
        });
        process.start(QStringLiteral(KIOSK_BINARY), arguments);
    }

    // Waits (serving the event loop) for the program's exit code.
    int finish()
    {
        // Up to 1500 rounds of 20 ms, about 30 s. Each qWait delivers events, both for the
        // simulator's connection and for the finished signal that fills exitCode.
        for (int waited = 0; !exitCode && waited < 30000; waited += 20) {
            QTest::qWait(20);
        }
        // Also reached when the program could not be started at all, because QProcess then emits
        // no finished signal.
        if (!exitCode) {
            process.kill();
            process.waitForFinished();
            // Differs from the -1 of a crash, so a failed comparison shows that the program hung.
            return -2;
        }
        return *exitCode;
    }
};

} // namespace

class TestVerifyMode : public QObject {
    Q_OBJECT

private slots:
    // The good case: exit code 0, one request at the simulator, the result line in the log, and an
    // api whose loop has stopped by the time the run returns.
    void sentWhenTheDaemonAnswers()
    {
        ZpcldSimulator daemon;
        // Port 0 leaves the choice to the system, so parallel test runs do not collide; port() is
        // asked afterwards.
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/minimal.json")));
        Link link(daemon.port());
        PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));
        // Has to exist before the run, whose log lines it collects.
        LogCapture capture;
        QCOMPARE(QCoro::waitFor(runVerifyMode(link.api, log, false, shortTimings)), 0);
        QCOMPARE(daemon.receivedOfType(QStringLiteral("verifyReq")).size(), 1);
        QVERIFY(capture.contains(LogLevel::Info, QStringLiteral("[main] Verify command sent")));
        QVERIFY(!link.api.isLoopRunning());
    }

    // Nothing listens on the port, so the run gives up after the 300 ms connect timeout with code
    // 1 and a severe line carrying the exception's text.
    void failsWithoutControllerState()
    {
        Link link(freePort());
        PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));
        LogCapture capture;
        QCOMPARE(QCoro::waitFor(runVerifyMode(link.api, log, false, shortTimings)), 1);
        QVERIFY(capture.contains(LogLevel::Severe,
                                 QStringLiteral("[main] Could not send verify command: Exception: failed to connect "
                                                "to zpcld")));
    }

    void silentWritesNoResultLine_data()
    {
        QTest::addColumn<bool>("daemonRuns");
        QTest::addColumn<int>("code");
        QTest::newRow("sent") << true << 0;
        QTest::newRow("failed") << false << 1;
    }

    // Silent mode changes what is logged and not the exit code, so both outcomes are run with the
    // silent argument set to true.
    void silentWritesNoResultLine()
    {
        QFETCH(bool, daemonRuns);
        QFETCH(int, code);
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/minimal.json"));
        const quint16 port = daemon.port();
        // Stopped only after its port was read, so the failed row connects to a port that has just
        // been given up.
        if (!daemonRuns) {
            daemon.stop();
        }
        Link link(port);
        PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));
        LogCapture capture;
        QCOMPARE(QCoro::waitFor(runVerifyMode(link.api, log, true, shortTimings)), code);
        // Lines of other loggers are allowed; only those with the prefix of the logger handed to
        // runVerifyMode count as result lines.
        for (const LogRecord &record : capture.records()) {
            QVERIFY2(!record.message.startsWith(QStringLiteral("[main] ")), qPrintable(record.message));
        }
    }

    // A daemon that never sends another message does not keep the process.
    void theWaitForTheNextMessageIsBounded()
    {
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/minimal.json")));
        // The request still arrives and is recorded, but no reply follows, so the run has to end
        // through its own timeout.
        daemon.withholdAnswers(QStringLiteral("verifyReq"));
        Link link(daemon.port());
        PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));
        // Without the bound this wait would never end.
        QCOMPARE(QCoro::waitFor(runVerifyMode(link.api, log, false, shortTimings)), 0);
        // Polled, because the run may return before the simulator has read the request from its
        // socket.
        QTRY_COMPARE(daemon.receivedOfType(QStringLiteral("verifyReq")).size(), 1);
    }

    void defaultWaits()
    {
        const VerifyModeTimings timings;
        // programWithoutDaemon measures this wait on the real program and expects at least 4 s.
        QCOMPARE(timings.connectTimeout, std::chrono::milliseconds(4000));
        QCOMPARE(timings.disconnectTimeout, std::chrono::milliseconds(10000));
    }

    // The program end to end: arguments, exit codes and log lines.
    void programWithDaemon()
    {
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/minimal.json")));
        KioskProcess kiosk;
        kiosk.start(daemon.port(), {QStringLiteral("--verify")});
        QCOMPARE(kiosk.finish(), 0);
        QCOMPARE(daemon.receivedOfType(QStringLiteral("verifyReq")).size(), 1);
        QVERIFY(kiosk.log().contains(QStringLiteral(" INFO Kiosk - [main] Verify command sent")));
        QVERIFY(kiosk.process.readAllStandardOutput().contains("Kiosk - [main] Verify command sent"));

        // Silent: the same result without the line, in the file or on the console.
        KioskProcess silent;
        // The switches work with a single dash as well.
        silent.start(daemon.port(), {QStringLiteral("-verify"), QStringLiteral("-silent")});
        QCOMPARE(silent.finish(), 0);
        // Two, because the simulator still holds the request of the first program.
        QCOMPARE(daemon.receivedOfType(QStringLiteral("verifyReq")).size(), 2);
        // Shows that the log was written, without which the next check would pass on an empty
        // string.
        QVERIFY(silent.log().contains(QStringLiteral("Connected to zpcld")));
        QVERIFY(!silent.log().contains(QStringLiteral("Kiosk - [main] ")));
        QVERIFY(silent.process.readAllStandardOutput().isEmpty());
    }

    void programWithoutDaemon()
    {
        KioskProcess kiosk;
        QElapsedTimer elapsed;
        elapsed.start();
        kiosk.start(freePort(), {QStringLiteral("--verify")});
        QCOMPARE(kiosk.finish(), 1);
        // Whole seconds, rounded down: 3999 ms gives 3 and fails, 4000 ms gives 4 and passes. The
        // time the program needs to start is included.
        const qint64 seconds = elapsed.elapsed() / 1000;
        QVERIFY2(seconds >= 4, qPrintable(QString::number(seconds)));
        const QString log = kiosk.log();
        QCOMPARE(log.count(QStringLiteral(" SEVERE Kiosk - [main] Could not send verify command: Exception: failed "
                                          "to connect to zpcld")),
                 1);
    }

    // One kiosk per session: a second start hands "showMainWindow" to the
    // running one and ends with 0; --verify still runs beside it.
    void secondStartEndsAndVerifyRunsBeside()
    {
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/minimal.json")));
        QTemporaryDir session;
        KioskProcess first;
        first.runtimeFolder = session.path();
        first.start(daemon.port(), {});
        // Unix sockets are listed under QDir::System and not under QDir::Files. Once the entry is
        // there, the first kiosk holds the session and the second can be started.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(session.path()).entryList({QStringLiteral("kiosk-*")}, QDir::System).isEmpty(),
                                 30000);

        KioskProcess second;
        second.runtimeFolder = session.path();
        second.start(daemon.port(), {});
        QCOMPARE(second.finish(), 0);
        // It ended before it tried to reach the daemon itself.
        QVERIFY(!second.log().contains(QStringLiteral("Connecting to zpcld")));

        KioskProcess verify;
        verify.runtimeFolder = session.path();
        verify.start(daemon.port(), {QStringLiteral("--verify")});
        QCOMPARE(verify.finish(), 0);
        QCOMPARE(daemon.receivedOfType(QStringLiteral("verifyReq")).size(), 1);

        // Neither of the later starts may have ended or replaced the first kiosk.
        QVERIFY(!first.exitCode);
        QCOMPARE(first.process.state(), QProcess::Running);
        // This kiosk has no exit of its own in the test, so it is ended here while the session
        // folder still exists.
        first.process.kill();
        first.process.waitForFinished();
    }

    void programNeedsNoDisplay()
    {
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/minimal.json")));
        KioskProcess kiosk;
        kiosk.withoutDisplay = true;
        kiosk.start(daemon.port(), {QStringLiteral("--verify")});
        QCOMPARE(kiosk.finish(), 0);
        QCOMPARE(daemon.receivedOfType(QStringLiteral("verifyReq")).size(), 1);

        // The failing run needs no display either, and still reports through exit code and log.
        KioskProcess alone;
        alone.withoutDisplay = true;
        alone.start(freePort(), {QStringLiteral("--verify")});
        QCOMPARE(alone.finish(), 1);
        QVERIFY(alone.log().contains(QStringLiteral("Could not send verify command")));
    }

    void otherLetterCaseIsNoVerify()
    {
        // "--Verify" is not the verify switch: the program starts its window,
        // which the test then ends; "--SILENT" leaves the console output on.
        KioskProcess kiosk;
        kiosk.start(freePort(), {QStringLiteral("--Verify"), QStringLiteral("--SILENT")});
        QVERIFY(kiosk.process.waitForStarted());
        QTest::qWait(1500);
        QVERIFY(!kiosk.exitCode);
        QVERIFY(kiosk.process.readAllStandardOutput().contains("Connecting to zpcld"));
        kiosk.process.kill();
        kiosk.process.waitForFinished();
    }
};

// A QCoreApplication is enough, as windows exist only in the child programs.
QTEST_GUILESS_MAIN(TestVerifyMode)
#include "tst_verify_mode.moc"
