// The catalogue kept for the time the daemon is away: the file, and what the
// link offers from it before the first live state.

#include "link_fixture.h"
#include "support/log_capture.h"
#include "zpcld/catalogue_store/catalogue_cache.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// A fileset with the further fields filled in, so that a field lost on the way to the file and
// back shows up as a difference. Its categoryId 7 matches the category in fixtureCatalogue(),
// which is how the title of the category, "Tools", can be found.
QJsonObject richFilesetJson()
{
    QJsonObject fileset = filesetJson(2, "AVAILABLE", "Corvid Code");
    fileset.insert("kioskInfo", QJsonObject{{"title", "Corvid Code"},
                                            {"categoryId", 7},
                                            {"description", "<p>An <b>editor</b></p>"},
                                            {"publisher", "Corvid"},
                                            {"iconData", "iVBORw0KGgo="},
                                            {"size", QJsonObject{{"value", 1024}, {"displayValue", "1 KB"}}}});
    fileset.insert("rebootMode", "SoftReboot");
    fileset.insert("rebootDeadlineDate", "1765000000");
    fileset.insert("dependencies", QJsonArray{QJsonObject{{"filesetRevisionId", 1}, {"version", 3}}});
    return fileset;
}

// The expected value for both the file tests and the live one.
// liveCatalogueIsSavedWithoutSecrets() sends the same filesets, category and profile as JSON and
// compares with this, so a change here has to be made there as well. The time is fixed so that
// whole catalogues can be compared.
CachedCatalogue fixtureCatalogue()
{
    CachedCatalogue catalogue;
    catalogue.receivedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);
    catalogue.filesets = {KioskFileset::fromJson(filesetJson(1, "INSTALLED", "Heron Mail")),
                          KioskFileset::fromJson(richFilesetJson())};
    catalogue.categories = {KioskCategory::fromJson(QJsonObject{{"id", 7}, {"parentId", 0}, {"name", "Tools"}})};
    catalogue.profileIds = {5};
    return catalogue;
}

QStringList titles(const QList<FilesetModel> &filesets)
{
    QStringList result;
    for (const FilesetModel &fileset : filesets) {
        result.append(fileset.title);
    }
    return result;
}

// A failed QVERIFY returns from this helper but not from the test that called it; the test goes
// on, already marked as failed. The file is flushed and closed when the QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestOfflineCatalogue : public QObject {
    Q_OBJECT

private slots:
    void fileKeepsEveryRecordAsReceived()
    {
        const CachedCatalogue catalogue = fixtureCatalogue();
        QString error;
        const std::optional<CachedCatalogue> decoded = CatalogueCache::decode(CatalogueCache::encode(catalogue), error);
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(*decoded, catalogue);
    }

    void unusableFileIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The damaged files are made by editing good text, which relies on the compact form
        // encode() writes, without a space after a colon. If that form changed, replace() would
        // find nothing, the file would load and the row would fail.
        const QByteArray good = CatalogueCache::encode(fixtureCatalogue());
        QByteArray laterVersion = good;
        laterVersion.replace("\"version\":1", "\"version\":2");
        QByteArray otherFormat = good;
        otherFormat.replace("zephrin-kiosk-catalogue", "something-else");
        QByteArray recordNotObject = good;
        // Puts a number in front of the real records: one bad record makes the whole file
        // unusable, and the good ones are not offered on their own.
        recordNotObject.replace("\"filesets\":[", "\"filesets\":[17,");
        QByteArray noTime = good;
        // Renaming the key leaves valid JSON that no longer says when the catalogue was received.
        noTime.replace("\"receivedAt\"", "\"sentAt\"");
        QTest::newRow("not JSON") << QByteArray("\x01\x02garbage");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("cut short") << good.left(good.size() / 2);
        QTest::newRow("a later version") << laterVersion;
        QTest::newRow("another format") << otherFormat;
        QTest::newRow("a record that is not an object") << recordNotObject;
        QTest::newRow("no time of receipt") << noTime;
    }

    void unusableFileIsIgnored()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir folder;
        const QString path = folder.filePath("catalogue.json");
        writeFile(path, text);
        QString problem;
        QVERIFY(!CatalogueCache(path).load(problem));
        // A refused file must come with a reason, since the link puts that text in its log.
        QVERIFY(!problem.isEmpty());
    }

    void fileAboveTheFrameLimitIsNotRead()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("catalogue.json");
        QByteArray text = CatalogueCache::encode(fixtureCatalogue());
        // Trailing spaces are legal in JSON, so at one byte above the limit size is the sole
        // ground for refusing this file.
        text.append(CatalogueCache::maxFileSize + 1 - text.size(), ' ');
        writeFile(path, text);
        QString problem;
        QVERIFY(!CatalogueCache(path).load(problem));
        QCOMPARE(problem, QStringLiteral("larger than 67108864 bytes"));

        // The same catalogue without the padding loads, which shows that nothing else was wrong
        // with the text.
        writeFile(path, text.trimmed());
        QVERIFY(CatalogueCache(path).load(problem));
    }

    void unusableFileIsLoggedOnceAndNotOffered()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("catalogue.json");
        writeFile(path, "{\"format\": \"zephrin-kiosk-catalogue\", \"version\": 2}");
        // The braces matter: with round brackets after QString this line would declare a function.
        LogCapture log(QString{});
        LinkFixture f(LinkFixture::reconnectDelay, path);
        // The daemon is stopped before init(), so no live state can arrive and the link has to
        // turn to the file.
        f.sim.stop();
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(!log.messages(LogLevel::Warning).filter("Ignoring the saved catalogue ").isEmpty(), 5000);
        const QStringList warnings = log.messages(LogLevel::Warning).filter("Ignoring the saved catalogue ");
        // The wait above ends at the first warning; the count then checks that it was given once.
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first(), "Ignoring the saved catalogue " + path + ": version 2, expected 1");
        QCOMPARE(f.api->offlineCatalogueTime(), std::nullopt);
    }

    void savedFileIsReplacedWholeAndReadableByItsOwnerOnly()
    {
        QTemporaryDir folder;
        // The subfolder does not exist yet, so the first save() also has to create it.
        const QString path = folder.filePath("Zephrin/catalogue.json");
        const CatalogueCache cache(path);
        CachedCatalogue first = fixtureCatalogue();
        // save() returns the error text; an empty one means success.
        QCOMPARE(cache.save(first), QString());
        CachedCatalogue second = fixtureCatalogue();
        // The second catalogue is shorter, so writing over the old file without cutting it would
        // leave a tail of the first behind.
        second.filesets.removeFirst();
        QCOMPARE(cache.save(second), QString());

        QString problem;
        QCOMPARE(cache.load(problem), std::optional<CachedCatalogue>(second));
        // Qt reports the rights of the current user beside those of the owner. As the test owns
        // the file both sets appear, while group and others must have none.
        QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                               | QFileDevice::WriteUser);
        // No temporary file is left beside it.
        QCOMPARE(QDir(folder.filePath("Zephrin")).entryList(QDir::Files | QDir::Hidden), QStringList{"catalogue.json"});
    }

    // The file is written in pieces as it is encoded; what it holds is the
    // text encode() gives, whatever piece a record falls across.
    void longCatalogueIsSavedAsEncoded()
    {
        CachedCatalogue catalogue = fixtureCatalogue();
        // Gives 290 more records. Odd ids carry a long base64 icon whose length changes with the
        // id, so record ends do not fall at regular places; even ids carry a link with a two-byte
        // character that a piece might cut in two.
        for (qint64 id = 10; id < 300; ++id) {
            KioskFileset fileset = KioskFileset::fromJson(filesetJson(id, "AVAILABLE", QStringLiteral("Fileset %1").arg(id)));
            fileset.kioskInfo.iconData = Utf8Text(id % 2 ? QByteArray(1500 + id, char('A' + id % 26)).toBase64()
                                                         : QStringLiteral("https://cdn.test/ic\u00f4ne-%1.png").arg(id).toUtf8());
            catalogue.filesets.append(fileset);
        }
        QTemporaryDir folder;
        const QString path = folder.filePath("catalogue.json");
        QCOMPARE(CatalogueCache(path).save(catalogue), QString());

        const QByteArray saved = readFile(path);
        // Half a MiB, or eight pieces of 64 KiB: enough to make sure that the file was not written
        // in one go.
        QVERIFY(saved.size() > 8 * 64 * 1024);
        QCOMPARE(saved, CatalogueCache::encode(catalogue));
        QString problem;
        QCOMPARE(CatalogueCache(path).load(problem), std::optional<CachedCatalogue>(catalogue));
    }

    void savedCatalogueIsShownWhileTheDaemonIsAway()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("catalogue.json");
        const CachedCatalogue saved = fixtureCatalogue();
        QCOMPARE(CatalogueCache(path).save(saved), QString());
        LinkFixture f(LinkFixture::reconnectDelay, path);
        f.sim.stop();
        // Fileset 3 is in the simulator alone and not in the file, so the answers below show which
        // of the two they came from.
        f.sim.setState(stateJson({filesetJson(3, "AVAILABLE", "Live Only")}));
        f.api->init();

        // The request is answered from the file although there is no connection; it neither fails
        // nor waits for the daemon.
        const QList<FilesetModel> filesets = test::waitFor(f.api->getFilesetsList(f.api->newCancelToken()));
        QCOMPARE(titles(filesets), (QStringList{"Heron Mail", "Corvid Code"}));
        QCOMPARE(filesets.at(0).status(), FilesetStatus::installed);
        // The record holds just the id 7; the name comes from the saved categories, so these have
        // to be kept together with the filesets.
        QCOMPARE(filesets.at(1).categoryName, std::optional<QString>("Tools"));
        const QList<FilesetCategoryModel> categories = test::waitFor(f.api->getCategories());
        QCOMPARE(categories.size(), 1);
        QCOMPARE(categories.first().name, QStringLiteral("Tools"));
        const FilesetDetailsModel details = test::waitFor(f.api->getFilesetDetails(2, f.api->newCancelToken()));
        QCOMPARE(details.publisher, std::optional<QString>("Corvid"));
        // Not found, rather than a connection error: while offline the saved catalogue is treated
        // as complete.
        QCOMPARE(failureOf(f.api->getFilesetDetails(3, f.api->newCancelToken())), QStringLiteral("ServerApiNotFoundException"));
        // The time of receipt is set exactly while a saved catalogue is on show, and it is the one
        // stored in the file, not the time of loading.
        QCOMPARE(f.api->offlineCatalogueTime(), std::optional<QDateTime>(saved.receivedAt));
        QVERIFY(f.api->connectionStatus() != ConnectionStatus::connected);

        // The daemon comes back: the live catalogue replaces the saved one.
        QVERIFY(f.sim.restart());
        test::waitFor(f.api->waitForZpcldConnection());
        QCOMPARE(titles(test::waitFor(f.api->getFilesetsList(f.api->newCancelToken()))), QStringList{"Live Only"});
        QCOMPARE(f.api->offlineCatalogueTime(), std::nullopt);
        // Fileset 2 was in the file but is not in the live state. The live catalogue replaces the
        // saved one whole; the two are not merged.
        QCOMPARE(failureOf(f.api->getFilesetDetails(2, f.api->newCancelToken())), QStringLiteral("ServerApiNotFoundException"));
    }

    void liveCatalogueIsSavedWithoutSecrets()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("catalogue.json");
        LinkFixture f(LinkFixture::reconnectDelay, path);
        QJsonObject state = stateJson({filesetJson(1, "INSTALLED", "Heron Mail"), richFilesetJson()});
        // The state carries settings with secrets next to the catalogue, as bait for a save that
        // would store the state as received.
        state.insert("inventorySettings", QJsonObject{{"host", "inv.test"}, {"sharedSecret", "Inv-other-secret"}});
        state.insert("mdmSettings", QJsonObject{{"host", "mdm.test"}, {"sharedSecret", "Zq9-very-secret"}});
        state.insert("categoryResponse", QJsonObject{{"categories", QJsonArray{QJsonObject{{"id", 7}, {"parentId", 0}, {"name", "Tools"}}}}});
        state.insert("profiles", QJsonArray{QJsonObject{{"profileId", "p"}, {"fsId", 5}, {"version", 1}}});
        f.sim.setState(state);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        // The file may appear some time after the connection is up, so its existence is polled
        // for.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 5000);

        const QByteArray text = readFile(path);
        // Names of keys and a host are looked for as well as the secrets, so that no part of the
        // settings gets into the file, even with its secret blanked out.
        for (const char *absent : {"Inv-other-secret", "Zq9-very-secret", "sharedSecret", "inventorySettings", "mdm.test"}) {
            QVERIFY2(!text.contains(absent), absent);
        }
        QString problem;
        const std::optional<CachedCatalogue> saved = CatalogueCache(path).load(problem);
        QVERIFY(saved);
        CachedCatalogue expected = fixtureCatalogue();
        // Compared member by member, because the time of receipt is a real one here and differs
        // from the fixture's.
        QCOMPARE(saved->filesets, expected.filesets);
        QCOMPARE(saved->categories, expected.categories);
        QCOMPARE(saved->profileIds, expected.profileIds);
        QVERIFY(saved->receivedAt >= before.addMSecs(-1) && saved->receivedAt <= QDateTime::currentDateTimeUtc());
    }

    // Each row changes one value in the daemon's state, and each change alone must be enough to
    // remove the file.
    void deviceThatMustNotShowTheCatalogueRemovesIt_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("not enrolled") << "enrolled" << QJsonValue(false);
        // In a QJsonObject, storing Undefined under a key removes the key. A state that says
        // nothing about enrolment is to be treated like one that denies it.
        QTest::newRow("no longer said to be enrolled") << "enrolled" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("locked") << "lockedStatus" << QJsonValue(true);
        QTest::newRow("missing") << "trackingState" << QJsonValue("Missing");
    }

    void deviceThatMustNotShowTheCatalogueRemovesIt()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QTemporaryDir folder;
        const QString path = folder.filePath("catalogue.json");
        LinkFixture f(LinkFixture::reconnectDelay, path);
        f.sim.setState(stateJson({filesetJson(1, "INSTALLED")}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        // Without this wait the last check could pass simply because the file had not been written
        // yet.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 5000);

        f.sim.setStateValue(key, value);
        // The new state goes out over the connection that is already up, so the file has to go
        // without a restart or a reconnect.
        f.sim.pushControllerState();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(path), 5000);
    }

    void daemonLostMidRunKeepsTheLastCatalogueOnShow()
    {
        LinkFixture f;
        f.sim.setState(stateJson({filesetJson(1, "INSTALLED", "Heron Mail")}));
        f.api->init();
        // Taken before the wait in which the state arrives; together with the time after it, this
        // encloses the moment of receipt.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        test::waitFor(f.api->waitForZpcldConnection());
        const QDateTime after = QDateTime::currentDateTimeUtc();
        // While the daemon is connected the catalogue is live, so there is no offline time to
        // show.
        QCOMPARE(f.api->offlineCatalogueTime(), std::nullopt);

        f.sim.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!f.api->socketConnected(), 5000);
        const std::optional<QDateTime> receivedAt = f.api->offlineCatalogueTime();
        QVERIFY(receivedAt);
        // The upper bound was taken before the daemon stopped, so the time must be that of the
        // last live state and not that of the loss. One millisecond of slack is allowed at the
        // lower end.
        QVERIFY(*receivedAt >= before.addMSecs(-1) && *receivedAt <= after);
        QCOMPARE(titles(test::waitFor(f.api->getFilesetsList(f.api->newCancelToken()))), QStringList{"Heron Mail"});
    }
};

// Provides a QCoreApplication without a display. The link's sockets and timers need its event
// loop, which runs inside the waiting calls.
QTEST_GUILESS_MAIN(TestOfflineCatalogue)
#include "tst_offline_catalogue.moc"
