/*
 * Exercises the INI configuration service against real files: parsing of the general section,
 * integer conversion, fallback to defaults, choice of the file, and the watch that reports
 * changes. Each test function and data row starts with a fresh temporary directory, where helpers
 * write files and build a service over an ordered list of candidate paths. One-shot reads block
 * until the coroutine finishes. The watch tests subscribe, change the files and let the event loop
 * run until the listener has collected what is expected. Tests concerned with messages capture the
 * log and compare its lines with the expected text.
 */
#include "captured_log.h"

#include "services/config/zpcld_configuration_service_ini.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

using Pairs = QHash<QString, QString>;
Q_DECLARE_METATYPE(ZpcldAppConfiguration)

class ZpcldConfigurationServiceIniTest : public QObject {
    Q_OBJECT

private:
    // Replaced by init() before each test function and data row. Destroying the old QTemporaryDir
    // deletes its files, so nothing carries over.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Must return void, because QVERIFY and QCOMPARE leave the function with a bare return. A
    // failed check ends only this helper, and the caller runs on with the test marked as failed.
    // Destroying the QFile flushes and closes it before the caller continues.
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
    }

    // The short default interval keeps the watch tests quick. The order of the candidates matters,
    // since the first existing file wins. The prefix given to the logger reappears after the level
    // in the expected log lines.
    std::unique_ptr<ZpcldConfigurationServiceIni> service(QStringList candidates, std::chrono::milliseconds interval = 10ms)
    {
        return std::make_unique<ZpcldConfigurationServiceIni>(
            std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] "))), std::move(candidates), interval);
    }

    ZpcldAppConfiguration readFile(const QByteArray &contents)
    {
        write(path(QStringLiteral("zpcld.conf")), contents);
        // The temporary service lives until the end of the full expression, so it outlasts the
        // coroutine that waitFor drives to completion.
        return QCoro::waitFor(service({path(QStringLiteral("zpcld.conf"))})->getConfiguration());
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void parsesTheGeneralSection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Pairs>("expected");

        QTest::newRow("spaces around key and value")
            << QStringLiteral("[General]\n  kioskPort = 20021  \n") << Pairs{{QStringLiteral("kioskPort"), QStringLiteral("20021")}};
        QTest::newRow("other section ignored")
            << QStringLiteral("[Other]\nkioskPort = 20021\n") << Pairs{};
        // Text ahead of any header belongs to the general section: server=a is kept, while
        // server=b falls under [Other] and is dropped.
        QTest::newRow("lines before the first header count")
            << QStringLiteral("server=a\n[Other]\nserver=b\n") << Pairs{{QStringLiteral("server"), QStringLiteral("a")}};
        // [general] counts as some other section, so its pair is lost rather than accepted.
        QTest::newRow("section header is case-sensitive")
            << QStringLiteral("[general]\nserver=a\n") << Pairs{};
        // A second [General] adds to the first: server=a survives, kioskPort=1 joins it, and
        // server=b between them is skipped.
        QTest::newRow("header trimmed, later sections")
            << QStringLiteral("  [General]  \nserver=a\n[Other]\nserver=b\n[General]\nkioskPort=1\n")
            << Pairs{{QStringLiteral("server"), QStringLiteral("a")}, {QStringLiteral("kioskPort"), QStringLiteral("1")}};
        // A lone CR ends a line as well, and the last line counts even without a line end.
        QTest::newRow("CR LF, CR and LF line ends")
            << QStringLiteral("[General]\r\nserver=a\rkioskPort=1\ndebugLevel=2")
            << Pairs{{QStringLiteral("server"), QStringLiteral("a")}, {QStringLiteral("kioskPort"), QStringLiteral("1")},
                     {QStringLiteral("debugLevel"), QStringLiteral("2")}};
        QTest::newRow("later pair replaces earlier")
            << QStringLiteral("server=a\nserver=b\n") << Pairs{{QStringLiteral("server"), QStringLiteral("b")}};
        // The split is at the first equals sign, so "server = a=b " gives the key "server" and,
        // once trimmed, the value "a=b".
        QTest::newRow("value keeps further equals signs")
            << QStringLiteral("server = a=b \n") << Pairs{{QStringLiteral("server"), QStringLiteral("a=b")}};
        // There is no comment syntax. "; server=c" is an ordinary pair whose key is "; server";
        // "just text" and "#x" drop out only because they hold no equals sign.
        QTest::newRow("lines without equals and comments")
            << QStringLiteral("just text\n; server=c\n#x\n")
            << Pairs{{QStringLiteral("; server"), QStringLiteral("c")}};
        // The key stays in the result with an empty value, unlike an absent key. QString()
        // compares equal to any empty string, null or not.
        QTest::newRow("empty value") << QStringLiteral("server=\n") << Pairs{{QStringLiteral("server"), QString()}};
        QTest::newRow("empty text") << QString() << Pairs{};
    }

    void parsesTheGeneralSection()
    {
        QFETCH(QString, text);
        // The alias Pairs is needed here: the comma in QHash<QString, QString> would split the
        // macro's arguments.
        QFETCH(Pairs, expected);
        QCOMPARE(ZpcldConfigurationServiceIni::parseGeneralSection(text), expected);
    }

    void integerValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("warned");

        QTest::newRow("decimal") << QByteArray("20021") << 20021 << false;
        QTest::newRow("plus sign") << QByteArray("+20021") << 20021 << false;
        QTest::newRow("minus sign") << QByteArray("-5") << -5 << false;
        QTest::newRow("leading zeros") << QByteArray("020021") << 20021 << false;
        // From here on the value is rejected: kioskPort keeps its default of 20020 and one warning
        // is logged.
        QTest::newRow("letters") << QByteArray("abc") << 20020 << true;
        QTest::newRow("empty") << QByteArray("") << 20020 << true;
        // 0x4E35 is 20021 in decimal, so a result of 20020 proves that the hexadecimal form was
        // refused and not converted.
        QTest::newRow("hexadecimal") << QByteArray("0x4E35") << 20020 << true;
        QTest::newRow("decimal point") << QByteArray("20021.0") << 20020 << true;
        // The largest 32-bit int is 2147483647, so this value cannot be held and counts as not an
        // integer.
        QTest::newRow("beyond int") << QByteArray("99999999999") << 20020 << true;
        QTest::newRow("inner space") << QByteArray("200 21") << 20020 << true;
    }

    void integerValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        QFETCH(bool, warned);
        CapturedLog log;

        QCOMPARE(readFile("[General]\nkioskPort=" + value + "\n").kioskPort, expected);
        const QStringList warnings = log.linesAt(QStringLiteral("WARNING"));
        QCOMPARE(warnings, warned ? QStringList(QStringLiteral("WARNING [config] expected the key \"kioskPort\" to be an integer"))
                                  : QStringList());
        QVERIFY(log.linesAt(QStringLiteral("SEVERE")).isEmpty());
    }

    void fullFileGivesTheRecord()
    {
        CapturedLog log;
        // The text starts with a UTF-8 byte order mark, which must not disturb the parsing. The
        // bytes C3 BC encode the ü in the name of booster2.
        const ZpcldAppConfiguration configuration = readFile(
            "\xEF\xBB\xBF[General]\nserver = mgmt.example.test\nkioskPort=20021\nmonitorPort=20011\nprimaryPort=20016\n"
            "debugLevel=100\nfileCheckInterval=3600\ntickleInterval=60\nbooster2=relais-\xC3\xBC\n"
            "booster3=no.booster.set\nbooster3Port=7\nbooster4=\nallowedUrlSchemes = tvsession, remote-help\n"
            "[Other]\nbooster5=ignored\n");
        ZpcldAppConfiguration expected;
        expected.server = QStringLiteral("mgmt.example.test");
        expected.kioskPort = 20021;
        expected.monitorPort = 20011;
        expected.primaryPort = 20016;
        expected.debugLevel = 100;
        expected.fileCheckInterval = 3600;
        expected.tickleInterval = 60;
        expected.allowedUrlSchemes = QStringLiteral("tvsession, remote-help");
        // The number in the key is one higher than the index: booster2 fills boosters[1]. Without
        // a booster2Port the port is 0, and no warning is logged for the missing key.
        expected.boosters[1] = BoosterConfig{QStringLiteral("relais-ü"), 0};
        expected.boosters[2] = BoosterConfig{QStringLiteral("no.booster.set"), 7};
        expected.boosters[3] = BoosterConfig{QString(), 0};
        QCOMPARE(configuration, expected);
        QVERIFY(configuration.boosters[1].isSet());
        // The name "no.booster.set" marks the entry as not set, even with port 7. The empty name
        // of booster4 still counts as set.
        QVERIFY(!configuration.boosters[2].isSet());
        QVERIFY(configuration.boosters[3].isSet());
        // The whole log is compared, so an unexpected warning would fail the test too.
        QCOMPARE(log.lines(), QStringList({
                                  QStringLiteral("FINE [config] loading configuration"),
                                  QStringLiteral("FINE [config] configuration loaded"),
                                  QStringLiteral("FINEST [config] ZpcldAppConfiguration"),
                              }));
    }

    void unreadableFileGivesDefaultsAndOneErrorLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("messageStart");

        // With empty contents the test writes no file, so this path does not exist.
        QTest::newRow("missing file") << QStringLiteral("missing.conf") << QByteArray()
                                      << QStringLiteral("Failed to read configuration file at %1: ");
        QTest::newRow("directory") << QStringLiteral("folder") << QByteArray()
                                   << QStringLiteral("Failed to read configuration file at %1: ");
        QTest::newRow("not UTF-8") << QStringLiteral("latin1.conf") << QByteArray("[General]\nserver=caf\xE9\n")
                                   << QStringLiteral("Expected configuration file to be in UTF-8: ");
        // C3 opens a two-byte sequence, but the file ends before the second byte.
        QTest::newRow("truncated UTF-8") << QStringLiteral("cut.conf") << QByteArray("server=\xC3")
                                         << QStringLiteral("Expected configuration file to be in UTF-8: ");
    }

    void unreadableFileGivesDefaultsAndOneErrorLine()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, messageStart);
        const QString file = path(name);
        if (name == QStringLiteral("folder")) {
            QVERIFY(QDir(m_dir->path()).mkdir(name));
        } else if (!contents.isEmpty()) {
            write(file, contents);
        }
        CapturedLog log;

        // The read error must not escape the coroutine, as waitFor would rethrow it here. The
        // caller gets a default record instead.
        QCOMPARE(QCoro::waitFor(service({file})->getConfiguration()), ZpcldAppConfiguration{});
        const QStringList errors = log.linesAt(QStringLiteral("SEVERE"));
        QCOMPARE(errors.size(), 1);
        // Only the read errors carry the path. arg() is skipped for the others, because Qt warns
        // when a string has no place marker.
        const QString prefix = QStringLiteral("SEVERE [config] failed to load configuration, falling back to defaults"
                                              " ### ConfigReaderException: ")
            + (messageStart.contains(QStringLiteral("%1")) ? messageStart.arg(file) : messageStart);
        QVERIFY2(errors[0].startsWith(prefix), qPrintable(errors[0]));
        // The text after the prefix comes from the underlying error and may vary, so only its
        // presence is checked.
        QVERIFY2(errors[0].size() > prefix.size(), "the underlying error's text is missing");
        QCOMPARE(log.lines().size(), 2);
    }

    void configFilePathIsTheFirstExistingFileElseTheLast()
    {
        const QStringList candidates{path(QStringLiteral("a.plist")), path(QStringLiteral("b.conf")),
                                     path(QStringLiteral("c.conf"))};
        auto source = service(candidates);
        // None of the candidates exists yet, so the last one is returned.
        QCOMPARE(source->configFilePath(), candidates[2]);
        // A directory at the first candidate does not count as a file, so the search moves on to
        // b.conf.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("a.plist")));
        write(candidates[1], "server=b\n");
        QCOMPARE(source->configFilePath(), candidates[1]);
        QCOMPARE(QCoro::waitFor(source->getConfiguration()).server, QStringLiteral("b"));
        write(candidates[2], "server=c\n");
        // The path is looked up afresh on each call, yet c.conf changes nothing because b.conf
        // comes earlier in the list.
        QCOMPARE(source->configFilePath(), candidates[1]);
    }

    void environmentVariableChoosesTheFile()
    {
        // Clears a value inherited from the surrounding environment, which would otherwise replace
        // the built-in list.
        qunsetenv("ZEPHRIN_KIOSK_CONFIG");
        QCOMPARE(ZpcldConfigurationServiceIni::configFileCandidates(),
                 QStringList({QStringLiteral("/usr/local/etc/zpcld.plist"), QStringLiteral("/usr/local/etc/zpcld.conf"),
                              QStringLiteral("/etc/xdg/Zephrin/WinClient.conf")}));

        const QString file = path(QStringLiteral("demo.conf"));
        write(file, "[General]\nkioskPort=20099\n");
        qputenv("ZEPHRIN_KIOSK_CONFIG", file.toUtf8());
        ZpcldConfigurationServiceIni source(std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] "))));
        // Cleared before the path is asked for, so the checks below show that the constructor has
        // already taken the variable's value. A failing check also cannot leave it set for later
        // tests.
        qunsetenv("ZEPHRIN_KIOSK_CONFIG");
        QCOMPARE(source.configFilePath(), file);
        QCOMPARE(QCoro::waitFor(source.getConfiguration()).kioskPort, 20099);
    }

    void watchDeliversAtOnceAndAfterEachChangeOfTheFile()
    {
        const QString file = path(QStringLiteral("zpcld.conf"));
        write(file, "debugLevel=10\n");
        auto source = service({file});
        QList<ZpcldAppConfiguration> values;
        // The subscription is declared after the list that its listener fills, so it is destroyed
        // first.
        auto subscription = source->onUpdate([&](const ZpcldAppConfiguration &value) { values << value; });
        // QTRY_COMPARE runs the event loop until the sizes match or it times out. The exact count
        // also exposes duplicate deliveries that have already arrived.
        QTRY_COMPARE(values.size(), 1);
        QCOMPARE(values[0].debugLevel, 10);

        // Same size as before: the change is seen all the same.
        write(file, "debugLevel=11\n");
        QTRY_COMPARE(values.size(), 2);
        QCOMPARE(values[1].debugLevel, 11);

        // Replaced by a rename, as editors and installers do.
        const QString replacement = path(QStringLiteral("zpcld.conf.new"));
        write(replacement, "debugLevel=100\n");
        // std::rename replaces an existing target on POSIX systems, whereas QFile::rename refuses
        // to.
        QVERIFY(std::rename(qPrintable(replacement), qPrintable(file)) == 0);
        QTRY_COMPARE(values.size(), 3);
        QCOMPARE(values[2].debugLevel, 100);

        // Writing again after the rename shows that the watch follows the path, not the file it
        // first opened.
        write(file, "debugLevel=101\n");
        QTRY_COMPARE(values.size(), 4);
        QCOMPARE(values[3].debugLevel, 101);

        // Removed: the defaults.
        QVERIFY(QFile::remove(file));
        QTRY_COMPARE(values.size(), 5);
        QCOMPARE(values[4], ZpcldAppConfiguration{});

        // Created again.
        write(file, "debugLevel=12\n");
        QTRY_COMPARE(values.size(), 6);
        QCOMPARE(values[5].debugLevel, 12);
    }

    void watchDeliversNothingWithoutAChange()
    {
        const QString file = path(QStringLiteral("zpcld.conf"));
        write(file, "debugLevel=10\n");
        auto source = service({file});
        int deliveries = 0;
        auto subscription = source->onUpdate([&](const ZpcldAppConfiguration &) { ++deliveries; });
        // The initial delivery must be in before the wait starts, so that a second one can only
        // come from the watch.
        QTRY_COMPARE(deliveries, 1);
        // Many passes of the 10 ms poll.
        QTest::qWait(150);
        QCOMPARE(deliveries, 1);
    }

    void watchSeesAFileCreatedAtAnEarlierCandidate()
    {
        const QStringList candidates{path(QStringLiteral("first.conf")), path(QStringLiteral("last.conf"))};
        write(candidates[1], "server=last\n");
        auto source = service(candidates);
        QStringList servers;
        auto subscription = source->onUpdate([&](const ZpcldAppConfiguration &value) { servers << value.server; });
        QTRY_COMPARE(servers, QStringList(QStringLiteral("last")));
        // last.conf stays untouched: the change lies in which candidate is chosen, and the watch
        // must notice that as well.
        write(candidates[0], "server=first\n");
        QTRY_COMPARE(servers, QStringList({QStringLiteral("last"), QStringLiteral("first")}));
    }

    void cancelledWatchDeliversNothingMore()
    {
        const QString file = path(QStringLiteral("zpcld.conf"));
        write(file, "debugLevel=10\n");
        auto source = service({file});
        int deliveries = 0;
        auto subscription = source->onUpdate([&](const ZpcldAppConfiguration &) { ++deliveries; });
        QTRY_COMPARE(deliveries, 1);
        // Destroying the subscription ends the watch. The write that follows would otherwise be
        // delivered within the wait of about ten poll intervals.
        subscription.reset();
        write(file, "debugLevel=11\n");
        QTest::qWait(100);
        QCOMPARE(deliveries, 1);
    }

    void listenerMayCancelItsWatchWhileBeingCalled()
    {
        const QString file = path(QStringLiteral("zpcld.conf"));
        write(file, "debugLevel=10\n");
        auto source = service({file});
        std::unique_ptr<ConfigurationSubscription> subscription;
        int deliveries = 0;
        // The first call has to come after onUpdate() returns. During an earlier call the pointer
        // would still be null, reset() would do nothing, and the assignment would then store a
        // live watch.
        subscription = source->onUpdate([&](const ZpcldAppConfiguration &) {
            ++deliveries;
            // Destroys the subscription while its own listener is still running, so the service
            // must not depend on it once this call returns.
            subscription.reset();
        });
        QTRY_COMPARE(deliveries, 1);
        write(file, "debugLevel=11\n");
        QTest::qWait(100);
        QCOMPARE(deliveries, 1);
    }
};

// Supplies a main() with a QCoreApplication, whose event loop the waits need, but no GUI. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ZpcldConfigurationServiceIniTest)
#include "zpcld_configuration_service_ini_test.moc"
