/*
 * These tests write property list bytes to a temporary file, read them back through
 * ZpcldConfigurationServicePList and compare both the resulting record and the captured log lines.
 * Most cases go through read(), which writes the file, builds a service on it and waits for one
 * load. The failure cases write the file only when they have bytes for it, and the watch case
 * keeps one service alive while the file changes beneath it. A CapturedLog has to exist before the
 * load whose lines it is to hold.
 */
#include "captured_log.h"

#include "services/config/zpcld_configuration_service_plist.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Gives an empty array when the file can't be opened, so a missing fixture shows up as a failed
// comparison in the test that uses it. The path is joined by literal concatenation, so
// ZP_TEST_DATA_DIR must be a string literal.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZP_TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record that config.plist and config.bplist must both give. What is not set here, such as
// boosters 3 to 5, keeps its default, and the ü in the second booster checks that text beyond
// ASCII survives both formats.
ZpcldAppConfiguration fixtureConfiguration()
{
    ZpcldAppConfiguration expected;
    expected.server = QStringLiteral("mgmt.example.test");
    expected.kioskPort = 20021;
    expected.monitorPort = 20011;
    expected.primaryPort = 20016;
    expected.debugLevel = 100;
    expected.fileCheckInterval = 3600;
    expected.tickleInterval = 60;
    expected.boosters[0] = BoosterConfig{QStringLiteral("relay1"), 30001};
    expected.boosters[1] = BoosterConfig{QStringLiteral("relaisstation-ü"), 30002};
    return expected;
}

} // namespace

class ZpcldConfigurationServicePListTest : public QObject {
    Q_OBJECT

private:
    // Replaced before each test and each data row, which deletes the old directory with its file.
    // The "missing" row relies on starting without a zpcld.plist.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString file() const { return m_dir->filePath(QStringLiteral("zpcld.plist")); }

    void write(const QByteArray &bytes)
    {
        // The QFile closes at the end of this function, which flushes the bytes before a service
        // opens the same path.
        QFile out(file());
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
    }

    // The path is taken from m_dir at the time of the call, so this works only after init().
    std::unique_ptr<ZpcldConfigurationServicePList> service()
    {
        return std::make_unique<ZpcldConfigurationServicePList>(
            std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] "))), file(), 10ms);
    }

    ZpcldAppConfiguration read(const QByteArray &bytes)
    {
        write(bytes);
        // The temporary service lives until the end of the full expression, so it is still there
        // while waitFor() runs the event loop.
        return QCoro::waitFor(service()->getConfiguration());
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void defaultFileIsTheSystemOne()
    {
        ZpcldConfigurationServicePList source(std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] "))));
        QCOMPARE(source.configFilePath(), QStringLiteral("/usr/local/etc/zpcld.plist"));
    }

    void readsBothFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("XML") << fixture("config.plist");
        QTest::newRow("binary") << fixture("config.bplist");
    }

    void readsBothFormats()
    {
        QFETCH(QByteArray, bytes);
        CapturedLog log;
        QCOMPARE(read(bytes), fixtureConfiguration());
        // The whole log is compared, so an unexpected warning for either format fails the test
        // too.
        QCOMPARE(log.lines(), QStringList({
                                  QStringLiteral("FINE [config] loading configuration"),
                                  QStringLiteral("FINE [config] configuration loaded"),
                                  QStringLiteral("FINEST [config] ZpcldAppConfiguration"),
                              }));
    }

    void wrongTypesGiveDefaultsWithWarnings()
    {
        CapturedLog log;
        // server 42, kioskPort "20021", monitorPort 2.5, primaryPort true,
        // debugLevel 2^40, fileCheckInterval -7, booster1 ["relay"], booster1Port 2^63.
        const ZpcldAppConfiguration configuration = read(fixture("wrong_types.bplist"));
        // Values of a wrong type are dropped, not converted: "20021" is not parsed, 2.5 is not
        // rounded and true does not become 1. 2^40 and 2^63 exceed the int limit of 2147483647 and
        // leave the default. -7 is an integer that fits, so it is kept and brings no warning.
        ZpcldAppConfiguration expected;
        expected.fileCheckInterval = -7;
        QCOMPARE(configuration, expected);
        QCOMPARE(log.linesAt(QStringLiteral("WARNING")),
                 QStringList({
                     QStringLiteral("WARNING expected the key \"server\" to be a string"),
                     QStringLiteral("WARNING expected the key \"kioskPort\" to be an integer"),
                     QStringLiteral("WARNING expected the key \"monitorPort\" to be an integer"),
                     QStringLiteral("WARNING expected the key \"primaryPort\" to be an integer"),
                     QStringLiteral("WARNING expected the key \"debugLevel\" to be an integer"),
                     QStringLiteral("WARNING expected the key \"booster1\" to be a string"),
                     QStringLiteral("WARNING expected the key \"booster1Port\" to be an integer"),
                 }));
    }

    void unreadableFileGivesDefaultsAndOneErrorLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("Failed to read configuration file at %1: ");
        // The byte E9 announces a three-byte UTF-8 sequence, but the next byte is "<", which can't
        // continue it.
        QTest::newRow("not UTF-8") << QByteArray("<plist><string>caf\xE9</string></plist>")
                                   << QStringLiteral("Expected configuration file to be in UTF-8: ");
        QTest::newRow("malformed XML") << QByteArray("<plist><dict><key>a</key></plist>")
                                       << QStringLiteral("Failed to parse configuration file: ");
        // A binary property list ends in a 32-byte trailer that locates its contents; cutting 20
        // bytes breaks it.
        QTest::newRow("malformed binary") << fixture("config.bplist").chopped(20)
                                          << QStringLiteral("Failed to parse configuration file: ");
        QTest::newRow("array at the top") << QByteArray("<plist><array><string>a</string></array></plist>")
                                          << QStringLiteral("Expected configuration file to contain key-value pairs");
    }

    void unreadableFileGivesDefaultsAndOneErrorLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Empty bytes stand for a file that is not there, so nothing is written for them.
        if (!bytes.isEmpty()) {
            write(bytes);
        }
        CapturedLog log;
        QCOMPARE(QCoro::waitFor(service()->getConfiguration()), ZpcldAppConfiguration{});
        const QStringList errors = log.linesAt(QStringLiteral("SEVERE"));
        QCOMPARE(errors.size(), 1);
        // Only the message with %1 takes the path, which differs on each run. The check is on the
        // start of the line, so the detail after it may vary.
        const QString prefix = QStringLiteral("SEVERE [config] failed to load configuration, falling back to defaults"
                                              " ### ConfigReaderException: ")
            + (message.contains(QStringLiteral("%1")) ? message.arg(file()) : message);
        QVERIFY2(errors[0].startsWith(prefix), qPrintable(errors[0]));
        QCOMPARE(log.lines().size(), 2);
    }

    void watchDeliversAtOnceAndAfterAChange()
    {
        write(fixture("config.plist"));
        auto source = service();
        QList<ZpcldAppConfiguration> values;
        auto subscription = source->onUpdate([&](const ZpcldAppConfiguration &value) { values << value; });
        QTRY_COMPARE(values.size(), 1);
        QCOMPARE(values[0], fixtureConfiguration());
        // Both names have six characters, so the lengths and offsets stored in the binary list
        // stay valid after the replacement.
        write(fixture("config.bplist").replace("relay1", "relayX"));
        QTRY_COMPARE(values.size(), 2);
        QCOMPARE(values[1].boosters[0].server, QStringLiteral("relayX"));
        // Leaves time for further checks of the file, to show that one change is delivered once.
        QTest::qWait(100);
        QCOMPARE(values.size(), 2);
    }
};

QTEST_GUILESS_MAIN(ZpcldConfigurationServicePListTest)
#include "zpcld_configuration_service_plist_test.moc"
