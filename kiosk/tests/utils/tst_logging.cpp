#include "diagnostics/logging/file_log_output.h"
#include "diagnostics/logging/kiosk_exception.h"
#include "diagnostics/logging/loggable_url.h"
#include "diagnostics/logging/logging.h"
#include "services/platform/user_folders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

class RecordingOutput : public LogOutput {
public:
    void write(const LogRecord &record) override { records.push_back(record); }
    std::vector<LogRecord> records;
};

class TestError : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("TestError"); }
};

std::chrono::system_clock::time_point localTime(const QString &text, int microseconds)
{
    const QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()))
           + std::chrono::microseconds(microseconds);
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void makeFileOfSize(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.resize(size));
}

LogRecord infoRecord(const QString &message)
{
    return LogRecord{.contextName = QStringLiteral("main"),
                     .time = std::chrono::system_clock::now(),
                     .level = LogLevel::Info,
                     .loggerName = QStringLiteral("Kiosk"),
                     .message = message,
                     .error = std::nullopt};
}

// A steady clock the test moves by hand.
struct ManualClock {
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    std::function<std::chrono::steady_clock::time_point()> function()
    {
        return [this] { return now; };
    }
};

} // namespace

class LoggingTest : public QObject {
    Q_OBJECT

private slots:
    void levelThresholdFollowsDebugLevel_data();
    void levelThresholdFollowsDebugLevel();
    void lineFormat_data();
    void lineFormat();
    void errorWithCauseAndTrace();
    void controlCharactersAreEscaped_data();
    void controlCharactersAreEscaped();
    void loggableUrlKeepsNoSecrets_data();
    void loggableUrlKeepsNoSecrets();
    void prefixLoggerPrependsPrefix();
    void rotationAtThreshold_data();
    void rotationAtThreshold();
    void rotationShiftsNumberedFiles();
    void rotationCheckedAtMostOncePerInterval();
    void idleFileIsClosedAndReopened();
    void writeFailureIsReportedAndRetried();
    void setupWritesSameLinesWithAndWithoutSilent();
    void uncreatableFolderLeavesConsoleOnly();
};

void LoggingTest::levelThresholdFollowsDebugLevel_data()
{
    QTest::addColumn<int>("debugLevel");
    QTest::addColumn<QStringList>("written");

    const QStringList severe{QStringLiteral("SEVERE")};
    const QStringList warning = severe + QStringList{QStringLiteral("WARNING")};
    const QStringList info = warning + QStringList{QStringLiteral("INFO")};
    const QStringList fine = info + QStringList{QStringLiteral("FINE")};
    const QStringList finest = fine + QStringList{QStringLiteral("FINEST")};

    QTest::newRow("negative") << -3 << severe;
    QTest::newRow("0") << 0 << severe;
    QTest::newRow("5") << 5 << severe;
    QTest::newRow("6") << 6 << warning;
    QTest::newRow("7") << 7 << warning;
    QTest::newRow("8") << 8 << info;
    QTest::newRow("10 (default)") << 10 << info;
    QTest::newRow("11") << 11 << fine;
    QTest::newRow("99") << 99 << fine;
    QTest::newRow("100") << 100 << finest;
    QTest::newRow("101") << 101 << finest;
    QTest::newRow("102") << 102 << finest;
}

void LoggingTest::levelThresholdFollowsDebugLevel()
{
    QFETCH(int, debugLevel);
    QFETCH(QStringList, written);

    auto output = std::make_shared<RecordingOutput>();
    kioskLogger().attach(output);
    setLogLevel(debugLevel);

    PrefixLogger log = getPrefixLogger(QStringLiteral("[test] "));
    log.e(QStringLiteral("e"));
    log.w(QStringLiteral("w"));
    log.i(QStringLiteral("i"));
    log.d(QStringLiteral("d"));
    log.v(QStringLiteral("v"));
    kioskLogger().detach(output);
    setLogLevel(10);

    QStringList levels;
    for (const LogRecord &record : output->records) {
        levels << logLevelName(record.level);
    }
    QCOMPARE(levels, written);
}

void LoggingTest::lineFormat_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<int>("microseconds");
    QTest::addColumn<QString>("line");

    QTest::newRow("milliseconds only")
        << QStringLiteral("main") << 0
        << QStringLiteral("[main] 2025-03-04 10:15:02.123 INFO Kiosk - [config] configuration loaded");
    QTest::newRow("with microseconds")
        << QStringLiteral("main") << 45
        << QStringLiteral("[main] 2025-03-04 10:15:02.123045 INFO Kiosk - [config] configuration loaded");
    QTest::newRow("context without a name")
        << QString() << 0
        << QStringLiteral("[unnamed] 2025-03-04 10:15:02.123 INFO Kiosk - [config] configuration loaded");
}

void LoggingTest::lineFormat()
{
    QFETCH(QString, context);
    QFETCH(int, microseconds);
    QFETCH(QString, line);

    const LogRecord record{.contextName = context,
                           .time = localTime(QStringLiteral("2025-03-04 10:15:02.123"), microseconds),
                           .level = LogLevel::Info,
                           .loggerName = QStringLiteral("Kiosk"),
                           .message = QStringLiteral("[config] configuration loaded"),
                           .error = std::nullopt};
    QCOMPARE(formatLogRecord(record), line);
}

void LoggingTest::errorWithCauseAndTrace()
{
    auto cause = std::make_shared<std::runtime_error>("disk unplugged");
    TestError error(QStringLiteral("could not read"), cause);
    LogError logged = LogError::fromException(error);
    logged.stackTrace = QStringLiteral("#0 reader()");

    const LogRecord record{.contextName = QStringLiteral("main"),
                           .time = localTime(QStringLiteral("2025-03-04 10:15:02.123"), 0),
                           .level = LogLevel::Severe,
                           .loggerName = QStringLiteral("Kiosk"),
                           .message = QStringLiteral("failed"),
                           .error = logged};
    QCOMPARE(formatLogRecord(record),
             QStringLiteral("[main] 2025-03-04 10:15:02.123 SEVERE Kiosk - failed\n"
                            "### TestError: could not read\n"
                            "#0 reader()\n"
                            "### Caused by: std::runtime_error: disk unplugged"));
}

void LoggingTest::controlCharactersAreEscaped_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("written");
    QTest::newRow("forged line") << QStringLiteral("Tool\n[main] 2025-03-04 10:15:03.000 SEVERE Kiosk - forged")
                                 << QStringLiteral("Tool\\n[main] 2025-03-04 10:15:03.000 SEVERE Kiosk - forged");
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("a\\rb");
    QTest::newRow("terminal escape") << QStringLiteral("a\x1b[2Jb") << QStringLiteral("a\\u001b[2Jb");
    QTest::newRow("next line (C1)") << QStringLiteral("a\u0085b") << QStringLiteral("a\\u0085b");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringLiteral("a\\u2028b");
    QTest::newRow("tab and text kept") << QStringLiteral("Größe\t1 MB") << QStringLiteral("Größe\t1 MB");
}

void LoggingTest::controlCharactersAreEscaped()
{
    QFETCH(QString, received);
    QFETCH(QString, written);
    const QString head = QStringLiteral("[main] 2025-03-04 10:15:02.123 INFO Kiosk - ");
    LogRecord record{.contextName = QStringLiteral("main"),
                     .time = localTime(QStringLiteral("2025-03-04 10:15:02.123"), 0),
                     .level = LogLevel::Info,
                     .loggerName = QStringLiteral("Kiosk"),
                     .message = QStringLiteral("Installing ") + received,
                     .error = std::nullopt};
    QCOMPARE(formatLogRecord(record), head + QStringLiteral("Installing ") + written);

    record.message = QStringLiteral("failed");
    record.error = LogError::fromException(TestError(received));
    QCOMPARE(formatLogRecord(record), head + QStringLiteral("failed\n### TestError: ") + written);
}

void LoggingTest::loggableUrlKeepsNoSecrets_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("logged");
    QTest::newRow("plain") << "https://support.example.test/session/42" << "https://support.example.test/session/42";
    QTest::newRow("query") << "https://support.example.test/s?token=Sec-1&x=2" << "https://support.example.test/s";
    QTest::newRow("fragment") << "https://support.example.test/s#Sec-1" << "https://support.example.test/s";
    QTest::newRow("fragment holding ?") << "https://h.test/s#a?Sec-1" << "https://h.test/s";
    QTest::newRow("user info") << "https://me:Sec-1@h.test/s" << "https://h.test/s";
    QTest::newRow("@ in the path stays") << "https://h.test/users/@me" << "https://h.test/users/@me";
    QTest::newRow("custom scheme") << "TvSession:connect?id=42" << "TvSession:connect";
    QTest::newRow("phone") << "tel:+49 40 5550 1234" << "tel:+49 40 5550 1234";
    QTest::newRow("empty") << "" << "";
}

void LoggingTest::loggableUrlKeepsNoSecrets()
{
    QFETCH(QString, url);
    QFETCH(QString, logged);
    QCOMPARE(loggableUrl(url), logged);
}

void LoggingTest::prefixLoggerPrependsPrefix()
{
    auto output = std::make_shared<RecordingOutput>();
    kioskLogger().attach(output);
    getPrefixLogger(QStringLiteral("[config] ")).w(QStringLiteral("odd value"), TestError(QStringLiteral("bad")));
    logger().i(QStringLiteral("plain"));
    kioskLogger().detach(output);

    QCOMPARE(output->records.size(), size_t(2));
    QCOMPARE(output->records[0].message, QStringLiteral("[config] odd value"));
    QCOMPARE(output->records[0].level, LogLevel::Warning);
    QVERIFY(output->records[0].error.has_value());
    QCOMPARE(output->records[0].error->typeName, QStringLiteral("TestError"));
    QCOMPARE(output->records[1].message, QStringLiteral("plain"));
    QCOMPARE(output->records[1].loggerName, QStringLiteral("Kiosk"));
    QCOMPARE(output->records[1].contextName, QStringLiteral("main"));
}

void LoggingTest::rotationAtThreshold_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("rotated");
    QTest::newRow("exactly 50 MiB") << qint64(52'428'800) << true;
    QTest::newRow("one byte less") << qint64(52'428'799) << false;
}

void LoggingTest::rotationAtThreshold()
{
    QFETCH(qint64, size);
    QFETCH(bool, rotated);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kiosk.log"));
    makeFileOfSize(path, size);

    // The check when the output is created finds the full file.
    FileLogOutput output(path);
    output.write(infoRecord(QStringLiteral("after")));
    output.close();

    QCOMPARE(QFile::exists(path + QStringLiteral(".1")), rotated);
    const QStringList lines = readLines(path);
    if (rotated) {
        QCOMPARE(QFileInfo(path + QStringLiteral(".1")).size(), size);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith(QStringLiteral(" INFO _ - Rotated log.")), qPrintable(lines[0]));
        QVERIFY(lines[1].endsWith(QStringLiteral(" INFO Kiosk - after")));
    } else {
        QCOMPARE(QFileInfo(path).size(), size + formatLogRecord(infoRecord(QStringLiteral("after"))).toUtf8().size() + 1);
    }
}

void LoggingTest::rotationShiftsNumberedFiles()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kiosk.log"));
    for (int n = 1; n <= 10; ++n) {
        QFile file(path + QLatin1Char('.') + QString::number(n));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(n));
    }
    makeFileOfSize(path, 52'428'800);

    FileLogOutput output(path);
    output.close();

    for (int n = 2; n <= 10; ++n) {
        QFile file(path + QLatin1Char('.') + QString::number(n));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray::number(n - 1));
    }
    QVERIFY(!QFile::exists(path + QStringLiteral(".11")));
    QCOMPARE(QFileInfo(path + QStringLiteral(".1")).size(), qint64(52'428'800));
    QCOMPARE(readLines(path).size(), 1);
}

void LoggingTest::rotationCheckedAtMostOncePerInterval()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kiosk.log"));
    ManualClock clock;
    FileLogOutput::Settings settings;
    settings.clock = clock.function();
    settings.rotationSize = 1000;
    FileLogOutput output(path, settings);

    output.write(infoRecord(QStringLiteral("first")));
    makeFileOfSize(path, 2000);
    clock.now += std::chrono::seconds(299);
    output.write(infoRecord(QStringLiteral("too early")));
    QVERIFY(!QFile::exists(path + QStringLiteral(".1")));

    clock.now += std::chrono::seconds(1);
    output.write(infoRecord(QStringLiteral("due")));
    QVERIFY(QFile::exists(path + QStringLiteral(".1")));
    output.close();
    QCOMPARE(readLines(path).size(), 1);
}

void LoggingTest::idleFileIsClosedAndReopened()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kiosk.log"));
    FileLogOutput::Settings settings;
    settings.idleTimeout = std::chrono::milliseconds(20);
    FileLogOutput output(path, settings);

    output.write(infoRecord(QStringLiteral("one")));
    QVERIFY(output.isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!output.isOpen(), 5000);
    QCOMPARE(readLines(path).size(), 1);

    output.write(infoRecord(QStringLiteral("two")));
    QVERIFY(output.isOpen());
    output.close();
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[1].endsWith(QStringLiteral("Kiosk - two")));
}

void LoggingTest::writeFailureIsReportedAndRetried()
{
    if (!QFile::exists(QStringLiteral("/dev/full"))) {
        QSKIP("needs /dev/full to make writes fail");
    }
    QTemporaryFile errors;
    QVERIFY(errors.open());
    FILE *errorStream = std::fopen(qPrintable(errors.fileName()), "w");
    QVERIFY(errorStream);

    FileLogOutput::Settings settings;
    settings.errorStream = errorStream;
    FileLogOutput output(QStringLiteral("/dev/full"), settings);
    output.write(infoRecord(QStringLiteral("lost")));
    output.write(infoRecord(QStringLiteral("lost again")));
    std::fclose(errorStream);

    const QStringList reported = readLines(errors.fileName());
    QCOMPARE(reported.size(), 2);
    QVERIFY(reported[0].startsWith(QStringLiteral("error while writing log /dev/full")));
    QVERIFY(!output.isOpen());
}

namespace {

struct ChildRun {
    QByteArray standardOutput;
    QByteArray standardError;
    QStringList fileLines;
};

// Runs this test program as a child that sets up logging and writes two lines.
ChildRun runLoggingChild(const QString &stateHome, bool silent)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--logging-child"), silent ? QStringLiteral("silent") : QStringLiteral("loud")});
    child.waitForFinished(30000);
    return ChildRun{child.readAllStandardOutput(), child.readAllStandardError(),
                    readLines(stateHome + QStringLiteral("/Zephrin/kiosk.log"))};
}

QStringList withoutTime(QStringList lines)
{
    for (QString &line : lines) {
        line = line.section(QLatin1Char(' '), 3);
    }
    return lines;
}

} // namespace

void LoggingTest::setupWritesSameLinesWithAndWithoutSilent()
{
    QTemporaryDir silentHome;
    QTemporaryDir loudHome;
    const ChildRun silent = runLoggingChild(silentHome.path(), true);
    const ChildRun loud = runLoggingChild(loudHome.path(), false);

    const QStringList expected{QStringLiteral("INFO Kiosk - [main] started"),
                               QStringLiteral("SEVERE Kiosk - [main] failed")};
    QCOMPARE(withoutTime(silent.fileLines), expected);
    QCOMPARE(withoutTime(loud.fileLines), expected);
    QCOMPARE(silent.standardOutput, QByteArray());
    const QStringList console = QString::fromUtf8(loud.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(withoutTime(console), expected);
}

void LoggingTest::uncreatableFolderLeavesConsoleOnly()
{
    QTemporaryDir folder;
    const QString blocker = folder.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const ChildRun run = runLoggingChild(blocker, false);
    QVERIFY2(run.standardError.startsWith("Cannot create directory: "), run.standardError.constData());
    QCOMPARE(withoutTime(QString::fromUtf8(run.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts)),
             (QStringList{QStringLiteral("INFO Kiosk - [main] started"), QStringLiteral("SEVERE Kiosk - [main] failed")}));
}

namespace {

QCoro::Task<> loggingChild(bool silent)
{
    setupLoggingToFile(10, silent, userLogFolder());
    PrefixLogger log = getPrefixLogger(QStringLiteral("[main] "));
    log.d(QStringLiteral("not at INFO"));
    log.i(QStringLiteral("started"));
    log.e(QStringLiteral("failed"));
    co_await quitLogging();
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--logging-child") == 0) {
        const bool silent = qstrcmp(argv[2], "silent") == 0;
        QTimer::singleShot(0, [silent] { loggingChild(silent); });
        return application.exec();
    }
    LoggingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logging.moc"
