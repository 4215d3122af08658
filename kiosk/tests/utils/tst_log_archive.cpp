/*
 * Checks the way from a kiosk's logs and settings to a zip file: LogCollector turns the sources
 * into named entries without secrets, LogArchive writes the entries to a file named after a given
 * time, and ZipWriter encodes them. Fixture builds temporary folders with known credentials
 * planted in them, so a test can search the entries for exactly those bytes. Archives are mostly
 * read back through readZipListing(), and once by the unzip command where it is installed. One
 * fixed time serves for the archives, which makes their names predictable.
 */
#include "diagnostics/log_collection/log_archive.h"
#include "diagnostics/log_collection/log_collector.h"
#include "diagnostics/log_collection/zip_writer.h"
#include "support/zip_listing.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// LogArchive builds the file name from this time: 14 March 2026, 09:26:53 gives
// kiosk-logs-20260314-092653.zip. Tests compare that name literally, so both have to change
// together.
const QDateTime collectedAt(QDate(2026, 3, 14), QTime(9, 26, 53));

// True only if the file opened and took all the bytes. An existing file is replaced, which the
// registry test uses to put a different text into kiosk.log.2.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    // Setting the time needs an open file, and ReadWrite opens it without emptying it. WriteOnly
    // alone would truncate what was just written.
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as no bytes at all, just like an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 0, 1, ... 250, 0, 1, ...
QByteArray countingBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype n = 0; n < size; ++n) {
        // The pattern repeats every 251 bytes, a prime number. Blocks whose size is a power of two
        // therefore never line up with it, and a block that is lost, repeated or misplaced changes
        // the data.
        bytes[n] = char(n % 251);
    }
    return bytes;
}

// Bytes that deflate cannot shrink, the same on every run.
QByteArray noiseBytes(qsizetype size)
{
    // The fixed seed gives the same sequence each time, so whether an entry is stored or deflated
    // does not vary between runs.
    QRandomGenerator generator(20260314);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes) {
        byte = char(generator.bounded(256));
    }
    return bytes;
}

// Gives an empty string on success and a reason otherwise, so a failed comparison in a test prints
// what went wrong.
QString writeArchive(const QString &path, const QList<std::pair<QString, QByteArray>> &files)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    ZipWriter zip(&file);
    for (const auto &[name, data] : files) {
        if (!zip.addFile(name, data, collectedAt)) {
            return QStringLiteral("refused: ") + name;
        }
    }
    // finish() comes after the last entry because a zip file ends with the directory of all its
    // entries. The flush brings out an error of the buffered writes while it can still be
    // reported.
    return zip.finish() && file.flush() ? QString() : QStringLiteral("not finished");
}

// A log folder (the kiosk's log, two rotated copies and a file that is no
// kiosk log) and a settings file with two credentials and a comment quoting one.
struct Fixture {
    // Each temporary folder is deleted with the fixture, so the fixture has to outlive any use of
    // the paths it hands out. The destination is a folder of its own, which lets a test list it
    // and expect nothing but the archive.
    QTemporaryDir logs;
    QTemporaryDir settings;
    QTemporaryDir destination;
    // Kept so that a test can compare the archived copy of kiosk.log.1 with it, byte for byte.
    QByteArray bigLog;

    Fixture()
    {
        // The 5000 lines come to 208,050 bytes, far above the limit of 1000 in the test that cuts
        // logs. Each line has its own number, so a test can tell which end was kept. The last one
        // is "tick 4999".
        for (int n = 0; n < 5000; ++n) {
            bigLog += "2026-03-14 09:26:" + QByteArray::number(n % 60) + " INFO [main] tick " + QByteArray::number(n) + '\n';
        }
        writeFile(logs.filePath(QStringLiteral("kiosk.log")),
                  "INFO [main] started\nINFO [link] hello with abc123 in the line\nINFO [main] last line\n");
        writeFile(logs.filePath(QStringLiteral("kiosk.log.1")), bigLog);
        writeFile(logs.filePath(QStringLiteral("kiosk.log.2")), "INFO [main] older\n");
        writeFile(logs.filePath(QStringLiteral("notes.txt")), "not a kiosk log\n");
        // The secrets sit in different places: abc123 also in a comment and in kiosk.log, hunter22
        // in quotes with blanks around the equals sign, and tok-998877 in a second section.
        writeFile(settingsPath(), "; installed with sharedSecret abc123\n"
                                  "[General]\n"
                                  "server=mdm.example.test\n"
                                  "sharedSecret=abc123\n"
                                  "proxyPassword = \"hunter22\"\n"
                                  "kioskPort=20020\n"
                                  "[Other]\n"
                                  "apiToken=tok-998877\n");
    }

    QString settingsPath() const { return settings.filePath(QStringLiteral("WinClient.conf")); }

    LogSources sources() const
    {
        // The values fill the members of LogSources by position. The last two texts come back as
        // versions.txt and connection.txt, so swapping them would still compile but put each into
        // the wrong entry.
        return {logs.path(),
                settingsPath(),
                {{QStringLiteral("server"), QStringLiteral("mdm.example.test")}, {QStringLiteral("kioskPort"), QStringLiteral("20020")}},
                QStringLiteral("Kiosk version: 2.4.0\n"),
                QStringLiteral("Connection: connected\n")};
    }
};

} // namespace

// The tests go from the parts to the whole: checksum and encoding first, then the removal of
// secrets, the complete archive, the limits, and the ways writing can fail.
class TestLogArchive : public QObject {
    Q_OBJECT

private slots:
    void crc32_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("crc");
        QTest::newRow("empty") << QByteArray() << 0u;
        // This is the published check value of CRC-32, the checksum that zip files use. A wrong
        // polynomial, bit order or final inversion gives a different number.
        QTest::newRow("check value") << QByteArray("123456789") << 0xCBF43926u;
        QTest::newRow("sentence") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u;
        // The size leaves a remainder of 3 when divided by 8, so code that works through several
        // bytes at a time also has to handle a tail.
        QTest::newRow("a megabyte and 3 bytes") << countingBytes(1000003) << 0xD60CAC9Bu;
    }

    void crc32()
    {
        QFETCH(QByteArray, data);
        QFETCH(quint32, crc);
        QCOMPARE(ZipWriter::crc32(data), crc);
    }

    // Method 0 is stored and method 8 is deflated, as the zip format numbers them. Deflating adds
    // a few bytes of its own, so for empty, tiny or random data the stored form is no larger and
    // has to be chosen.
    void entryIsDeflatedOnlyWhenThatSaves_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("method");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("one byte") << QByteArray("x") << 0;
        QTest::newRow("noise") << noiseBytes(100000) << 0;
        QTest::newRow("repeating bytes") << countingBytes(100000) << 8;
        QTest::newRow("short text that repeats") << QByteArray("tick tick tick tick tick tick tick tick") << 8;
    }

    void entryIsDeflatedOnlyWhenThatSaves()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, method);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.zip"));
        // The entry in front puts data.bin at an offset other than zero, so a wrong offset in the
        // directory shows when the archive is read back.
        QCOMPARE(writeArchive(path, {{QStringLiteral("before.txt"), "before"}, {QStringLiteral("data.bin"), data}}),
                 QString());
        const ZipListing zip = readZipListing(path);
        QVERIFY2(zip.read, qPrintable(zip.error));
        QCOMPARE(zip.badCrc, QString());
        QCOMPARE(zip.methods.value(QStringLiteral("data.bin")), method);
        QCOMPARE(zip.contents.value(QStringLiteral("data.bin")), data);
        QCOMPARE(zip.contents.value(QStringLiteral("before.txt")), QByteArray("before"));
        // For each of the two entries the format needs a local header of 30 bytes and a directory
        // record of 46, and the end record takes 22. The names, 18 bytes together, stand in both
        // places, and "before" adds 6. That is 152 + 22 + 36 + 6 = 216 bytes, and the data may add
        // no more than its own size.
        const qsizetype headers = 2 * (30 + 46) + 22 + QByteArray("before.txtdata.bin").size() * 2 + 6;
        QVERIFY(QFileInfo(path).size() <= headers + data.size());
    }

    // The archive as the usual command-line reader tests it.
    void unzipFindsNoError()
    {
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (unzip.isEmpty()) {
            QSKIP("unzip is not installed");
        }
        Fixture f;
        QList<ArchiveEntry> entries = LogCollector(f.sources()).entries();
        entries.append({QStringLiteral("noise.bin"), noiseBytes(70000)});
        // The name is not plain ASCII, so the archive has to carry it as UTF-8.
        entries.append({QStringLiteral("Fr\u00fchst\u00fcck.txt"), "UTF-8 name"});
        const LogArchive::Outcome outcome = LogArchive::write(f.destination.path(), collectedAt, entries);
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QProcess test;
        // With -t, unzip unpacks each entry in memory and compares its checksum, and writes no
        // files.
        test.start(unzip, {QStringLiteral("-t"), outcome.path});
        QVERIFY(test.waitForFinished(60000));
        const QByteArray output = test.readAllStandardOutput();
        // A crash of unzip or any exit code other than 0 fails the test, and its output is shown
        // as the reason.
        QVERIFY2(test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("No errors detected"), output.constData());
    }

    void secretKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("secret");
        QTest::newRow("sharedSecret") << QStringLiteral("sharedSecret") << true;
        QTest::newRow("upper case") << QStringLiteral("SHAREDSECRET") << true;
        QTest::newRow("password") << QStringLiteral("proxyPassword") << true;
        QTest::newRow("passwd") << QStringLiteral("passwd") << true;
        QTest::newRow("token") << QStringLiteral("apiToken") << true;
        QTest::newRow("credentials") << QStringLiteral("credentials") << true;
        // The word "key" counts only at the end of a name, so licenseKey is secret and
        // keyboardLayout is not. Words such as "secret", "password" and "token" count in any
        // letter case.
        QTest::newRow("key at the end") << QStringLiteral("licenseKey") << true;
        QTest::newRow("server") << QStringLiteral("server") << false;
        QTest::newRow("port") << QStringLiteral("kioskPort") << false;
        QTest::newRow("debugLevel") << QStringLiteral("debugLevel") << false;
        QTest::newRow("schemes") << QStringLiteral("allowedUrlSchemes") << false;
        QTest::newRow("key inside") << QStringLiteral("keyboardLayout") << false;
    }

    void secretKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, secret);
        QCOMPARE(LogCollector::isSecretKey(key), secret);
    }

    void settingsAreRewrittenWithoutSecrets()
    {
        QStringList removed;
        // The text is written anew and not patched: comments and lines that are no setting
        // disappear, blanks around the equals sign go, and line ends become plain newlines with
        // none after the last line. A comment is dropped whole because it may quote a secret, as
        // this one does.
        const QString text = LogCollector::redactSettings(
            QStringLiteral("# admin: pw is abc123\r\n[General]\r\nserver = a.test\r\nsharedSecret=abc123\r\nnoise line\r\n"
                           "password=\"p w\"\r\nempty=\r\n"),
            &removed);
        QCOMPARE(text, QStringLiteral("[General]\nserver=a.test\nsharedSecret=<removed>\npassword=<removed>\nempty="));
        QVERIFY(removed.contains(QStringLiteral("abc123")));
        // The removed value is handed over without its quotes. Collected values are what lets the
        // same secret be found elsewhere, for instance in a log line.
        QVERIFY(removed.contains(QStringLiteral("p w")));
    }

    void archiveHoldsTheEntriesAndNoSecret()
    {
        Fixture f;
        QVERIFY(f.destination.isValid());
        const LogArchive::Outcome outcome =
            LogArchive::write(f.destination.path(), collectedAt, LogCollector(f.sources()).entries());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(outcome.path, QDir(f.destination.path()).filePath(QStringLiteral("kiosk-logs-20260314-092653.zip")));

        const ZipListing zip = readZipListing(outcome.path);
        QVERIFY2(zip.read, qPrintable(zip.error));
        QCOMPARE(zip.badCrc, QString());
        // The order is fixed: the current log, its rotated copies, then the three texts. The file
        // notes.txt lies in the same folder but is no kiosk log, so it is not in the list.
        QCOMPARE(zip.names,
                 QStringList({QStringLiteral("logs/kiosk.log"), QStringLiteral("logs/kiosk.log.1"),
                              QStringLiteral("logs/kiosk.log.2"), QStringLiteral("configuration.txt"),
                              QStringLiteral("versions.txt"), QStringLiteral("connection.txt")}));
        for (const QString &name : zip.names) {
            // Every secret is searched for in every entry, because a value from the settings can
            // turn up in a log too.
            for (const char *secret : {"abc123", "hunter22", "tok-998877"}) {
                QVERIFY2(!zip.contents.value(name).contains(secret), qPrintable(name + QStringLiteral(": ") + QLatin1String(secret)));
            }
        }
        const QByteArray configuration = zip.contents.value(QStringLiteral("configuration.txt"));
        // Names of secret settings stay and only their values are replaced, so a reader of the
        // archive still sees that the setting was present.
        for (const char *line : {"[General]\n", "server=mdm.example.test\n", "sharedSecret=<removed>\n",
                                 "proxyPassword=<removed>\n", "[Other]\n", "apiToken=<removed>\n", "kioskPort=20020\n"}) {
            QVERIFY2(configuration.contains(line), line);
        }
        QVERIFY(!configuration.contains("installed with"));
        QCOMPARE(zip.contents.value(QStringLiteral("logs/kiosk.log")),
                 QByteArray("INFO [main] started\nINFO [link] hello with <removed> in the line\nINFO [main] last line\n"));
        // The big log is deflated and comes back byte for byte.
        QCOMPARE(zip.methods.value(QStringLiteral("logs/kiosk.log.1")), 8);
        QCOMPARE(zip.contents.value(QStringLiteral("logs/kiosk.log.1")), f.bigLog);
        QCOMPARE(zip.contents.value(QStringLiteral("versions.txt")), QByteArray("Kiosk version: 2.4.0\n"));
        QCOMPARE(zip.contents.value(QStringLiteral("connection.txt")), QByteArray("Connection: connected\n"));
    }

    void logsAreCutToTheirNewestPart()
    {
        Fixture f;
        LogCollector::Limits limits;
        limits.bytesPerLog = 1000;
        // Two files are the current log and the first rotated copy, so kiosk.log.2 has to be left
        // out.
        limits.logFiles = 2;
        const QList<ArchiveEntry> entries = LogCollector(f.sources(), limits).entries();
        QStringList names;
        for (const ArchiveEntry &entry : entries) {
            names.append(entry.name);
        }
        QVERIFY(names.contains(QStringLiteral("logs/kiosk.log.1")));
        QVERIFY(!names.contains(QStringLiteral("logs/kiosk.log.2")));
        const QByteArray cut = entries.at(names.indexOf(QStringLiteral("logs/kiosk.log.1"))).data;
        // The extra 30 bytes leave room for the note at the top, which takes 25 with its newline.
        // The log's own part stays within the 1000.
        QVERIFY(cut.size() <= 1000 + 30);
        // A date straight after the note shows that the cut falls between lines: the rest of a
        // line cut in two would not start with one.
        QVERIFY(cut.startsWith("[earlier lines left out]\n2026-03-14 "));
        QVERIFY(cut.endsWith(" tick 4999\n"));
    }

    void crashDumpsJoinNewestFirstWithoutSecrets()
    {
        Fixture f;
        // Seven dumps of the kiosk, whose names do not sort by age, each
        // holding the shared secret in UTF-8 and in UTF-16, and files that
        // are no kiosk dump.
        const QByteArray secretUtf16("a\0b\0c\0" "1\0" "2\0" "3\0", 12);
        // Each pair is a dump's number and its age in minutes after the fixed time. Newest first,
        // the order is 3, 5, 1, 7, 4, 6, 2, and the expected list ends after five, so dumps 6 and
        // 2 are left out.
        const QList<std::pair<int, int>> minutesLaterByNumber{{1, 5}, {2, 1}, {3, 7}, {4, 3}, {5, 6}, {6, 2}, {7, 4}};
        QHash<QString, QByteArray> written;
        for (const auto &[number, minutesLater] : minutesLaterByNumber) {
            const QString name = QStringLiteral("kiosk-20260314-0926%1-%2.dmp").arg(number, 2, 10, QLatin1Char('0')).arg(number);
            // The dump has 4 + 100 + 6 + 12 + 3 = 125 bytes. The secret stands there twice, in the
            // middle, so the checks on the start and the end show that the bytes around it
            // survive.
            const QByteArray dump = "MDMP" + QByteArray(100, char(number)) + "abc123" + secretUtf16 + "end";
            QVERIFY(writeFile(f.logs.filePath(name), dump));
            // The time is set after writing, since writing would set it to the present again.
            QVERIFY(setModified(f.logs.filePath(name), collectedAt.addSecs(60 * minutesLater)));
            written.insert(name, dump);
        }
        QVERIFY(writeFile(f.logs.filePath(QStringLiteral("other-20260314-092653-8.dmp")), "MDMP other"));
        QVERIFY(writeFile(f.logs.filePath(QStringLiteral("kiosk.dmp")), "MDMP not named as a dump"));

        QStringList dumpNames;
        for (const ArchiveEntry &entry : LogCollector(f.sources()).entries()) {
            if (!entry.name.startsWith(QStringLiteral("dumps/"))) {
                continue;
            }
            dumpNames.append(entry.name);
            // The first 6 characters are "dumps/", and the rest is the name under which the
            // original was remembered. An unknown name gives empty bytes, and the size comparison
            // then fails.
            const QByteArray original = written.value(entry.name.mid(6));
            // The size must not change: a dump refers to its parts by their offsets, so a secret
            // has to be overwritten in place and not replaced by a text of another length.
            QCOMPARE(entry.data.size(), original.size());
            QVERIFY(entry.data.startsWith("MDMP"));
            QVERIFY(entry.data.endsWith("end"));
            QVERIFY2(!entry.data.contains("abc123"), qPrintable(entry.name));
            QVERIFY2(!entry.data.contains(secretUtf16), qPrintable(entry.name));
        }
        QCOMPARE(dumpNames, QStringList({QStringLiteral("dumps/kiosk-20260314-092603-3.dmp"),
                                         QStringLiteral("dumps/kiosk-20260314-092605-5.dmp"),
                                         QStringLiteral("dumps/kiosk-20260314-092601-1.dmp"),
                                         QStringLiteral("dumps/kiosk-20260314-092607-7.dmp"),
                                         QStringLiteral("dumps/kiosk-20260314-092604-4.dmp")}));
    }

    void oversizedCrashDumpIsOnlyNamed()
    {
        Fixture f;
        QVERIFY(writeFile(f.logs.filePath(QStringLiteral("kiosk-20260314-092653-1.dmp")), QByteArray(2000, 'd')));
        LogCollector::Limits limits;
        // The dump of 2000 bytes exceeds this limit. A dump cut short would be of little use, so a
        // small text entry with the name and the size takes its place.
        limits.bytesPerDump = 1000;
        const QList<ArchiveEntry> entries = LogCollector(f.sources(), limits).entries();
        const auto note = std::find_if(entries.begin(), entries.end(), [](const ArchiveEntry &entry) {
            return entry.name.startsWith(QStringLiteral("dumps/"));
        });
        QVERIFY(note != entries.end());
        QCOMPARE(note->name, QStringLiteral("dumps/kiosk-20260314-092653-1.dmp.txt"));
        QCOMPARE(note->data, QByteArray("(left out: 2000 bytes)\n"));
    }

    void sameSecondNeverOverwrites()
    {
        Fixture f;
        const QList<ArchiveEntry> entries = LogCollector(f.sources()).entries();
        const LogArchive::Outcome first = LogArchive::write(f.destination.path(), collectedAt, entries);
        QVERIFY(first.ok());
        const QByteArray firstBytes = readFile(first.path);
        // The same time gives the same name, which is taken by now, so the second archive gets
        // "-2" before its extension. Its different content shows that the first file was neither
        // replaced nor added to.
        const LogArchive::Outcome second = LogArchive::write(f.destination.path(), collectedAt, {{QStringLiteral("x.txt"), "x"}});
        QVERIFY(second.ok());
        QCOMPARE(QFileInfo(second.path).fileName(), QStringLiteral("kiosk-logs-20260314-092653-2.zip"));
        QCOMPARE(readFile(first.path), firstBytes);
        QCOMPARE(readZipListing(second.path).names, QStringList{QStringLiteral("x.txt")});
    }

    void archiveIsTheOwnersOnlyAndLeavesNoTemporaryFile()
    {
        Fixture f;
        const LogArchive::Outcome outcome
            = LogArchive::write(f.destination.path(), collectedAt, LogCollector(f.sources()).entries());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        // Hidden files are listed as well, so a temporary file left behind under a name with a
        // leading dot would be noticed.
        QCOMPARE(QDir(f.destination.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("kiosk-logs-20260314-092653.zip")});
#ifdef Q_OS_UNIX
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                | QFileDevice::ExeOther;
        // The mask leaves only the rights of the group and of others, and none of them may be set.
        // The owner's own rights are not compared.
        QCOMPARE(QFile::permissions(outcome.path) & others, QFileDevice::Permissions());
#endif
        QVERIFY(readZipListing(outcome.path).read);
    }

    void unusableFolderIsAnError_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing folder") << QStringLiteral("missing") << QStringLiteral("does not exist");
        QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("is not a folder");
    }

    void unusableFolderIsAnError()
    {
        QFETCH(QString, child);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("file")), "x"));
        // Neither child can serve as a folder: the one does not exist and the other is the file
        // written above. Both have to give an error and an empty path, and the listing below shows
        // that no file was added.
        const LogArchive::Outcome outcome = LogArchive::write(dir.filePath(child), collectedAt, {{QStringLiteral("a"), "b"}});
        QVERIFY(!outcome.ok());
        QVERIFY(outcome.path.isEmpty());
        QVERIFY2(outcome.error.contains(error), qPrintable(outcome.error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("file")});
    }

    // The folder exists here, so the error has to come from creating the file and not from the
    // checks on the folder itself.
    void folderThatTakesNoFilesIsAnError()
    {
        // Not even root may create files in /proc.
        const LogArchive::Outcome outcome = LogArchive::write(QStringLiteral("/proc"), collectedAt, {{QStringLiteral("a"), "b"}});
        QVERIFY(!outcome.ok());
        QVERIFY(outcome.path.isEmpty());
        QVERIFY(!outcome.error.isEmpty());
    }

    void refusedWriteIsReported()
    {
        // A device that takes nothing: the writer reports it.
        QBuffer full;
        // A buffer opened only for reading refuses every write, so already the first addFile() has
        // to return false.
        full.open(QIODevice::ReadOnly);
        ZipWriter zip(&full);
        QVERIFY(!zip.addFile(QStringLiteral("a.txt"), "text", collectedAt));
    }

    void registryConfigurationListsTheValuesInUse()
    {
        Fixture f;
        LogSources sources = f.sources();
        // Without a settings file the configuration comes from the list of values in use. The
        // secret added to that list has to be recognised by its name, and its value has to go from
        // the log as well.
        sources.settingsFile.clear();
        sources.configuration.append({QStringLiteral("someToken"), QStringLiteral("xyz-secret")});
        QVERIFY(writeFile(f.logs.filePath(QStringLiteral("kiosk.log.2")), "INFO [link] token xyz-secret\n"));
        const QList<ArchiveEntry> entries = LogCollector(sources).entries();
        for (const ArchiveEntry &entry : entries) {
            QVERIFY2(!entry.data.contains("xyz-secret"), qPrintable(entry.name));
        }
        const auto configuration = std::find_if(entries.begin(), entries.end(), [](const ArchiveEntry &entry) {
            return entry.name == QStringLiteral("configuration.txt");
        });
        QVERIFY(configuration != entries.end());
        QVERIFY(configuration->data.startsWith("Settings: the registry"));
        // The values follow in the order of the list, with the added token last and its value
        // replaced.
        QVERIFY(configuration->data.contains("server=mdm.example.test\nkioskPort=20020\nsomeToken=<removed>\n"));
    }
};

// No test here shows anything, so an application object without a GUI is enough and the tests also
// run where there is no display.
QTEST_GUILESS_MAIN(TestLogArchive)
#include "tst_log_archive.moc"
