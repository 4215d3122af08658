/*
 * Checks how server JSON becomes the models that the kiosk's pages show, and how icons and
 * converted models are kept from one refresh to the next. The JSON is built in memory, so no
 * server is needed. Qt Test takes the rows for a slot from the slot of the same name ending in
 * _data and runs the test once per row. Both caches work in passes: a pass is opened, the records
 * in use are asked for, and closing it drops what was not asked for, so the order of these calls
 * matters. Each test makes its own caches and carries nothing over to the next.
 */
#include "frame/log_capture.h"
#include "json/json_reader.h"
#include "models/information_screen_model.h"
#include "models/notification_model.h"
#include "models/organization_information_model.h"
#include "models/vpp_invites_model.h"
#include "zpcld/catalogue_store/convert_types.h"
#include "zpcld/catalogue_store/fileset_model_cache.h"
#include "zpcld/catalogue_store/icon_address.h"
#include "zpcld/link/zpcld_server_api.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Builds a record with revision id 7, the id that filesetType() puts into its set of profiles. The
// entries of extra go in last and insert() replaces an existing key, so a row can add top-level
// fields or override the two set here.
KioskFileset fileset(const QJsonObject &info, const QJsonObject &extra = {})
{
    QJsonObject object{{"filesetRevisionId", 7}, {"kioskInfo", info}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        object.insert(it.key(), it.value());
    }
    return KioskFileset::fromJson(object);
}

// checkSharingText() takes its text by reference because it may point it at an equal text it
// already holds. This helper gives it a throwaway copy, so tests that look at the text afterwards
// have to call the cache directly.
bool check(IconDataCache &icons, const QByteArray &text)
{
    std::optional<Utf8Text> copy = Utf8Text(text);
    return icons.checkSharingText(copy);
}

} // namespace

class TestViewModels : public QObject {
    Q_OBJECT

private slots:
    void filesetType_data()
    {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<bool>("inProfiles");
        QTest::addColumn<int>("type");
        // Update is true and id 7 is among the profiles as well, so this row fixes the precedence:
        // the update flag is looked at before the profile ids.
        QTest::newRow("normal, update") << QJsonObject{{"filesetType", "TypeNormalFileset"}} << QJsonObject{{"update", true}} << true << int(FilesetType::update);
        QTest::newRow("normal, a profile id") << QJsonObject{{"filesetType", "TypeNormalFileset"}} << QJsonObject{{"update", false}} << true << int(FilesetType::profile);
        QTest::newRow("normal, nothing else") << QJsonObject{{"filesetType", "TypeNormalFileset"}} << QJsonObject{} << false << int(FilesetType::app);
        QTest::newRow("no type") << QJsonObject{} << QJsonObject{} << false << int(FilesetType::app);
        // For a book, neither the update flag nor the profile id counts; the named type settles
        // it. The winget row below does the same for a profile id, which turns a normal fileset
        // into a profile but leaves this one an app.
        QTest::newRow("book") << QJsonObject{{"filesetType", "TypeAppStoreBook"}} << QJsonObject{{"update", true}} << true << int(FilesetType::book);
        QTest::newRow("OS update") << QJsonObject{{"filesetType", "TypeOSUpdate"}} << QJsonObject{} << false << int(FilesetType::update);
        QTest::newRow("profile type") << QJsonObject{{"filesetType", "TypeProfile"}} << QJsonObject{} << false << int(FilesetType::profile);
        QTest::newRow("winget") << QJsonObject{{"filesetType", "TypeWinget"}} << QJsonObject{} << true << int(FilesetType::app);
    }

    void filesetType()
    {
        QFETCH(QJsonObject, info);
        QFETCH(QJsonObject, extra);
        QFETCH(bool, inProfiles);
        QFETCH(int, type);
        // The set holds the id that fileset() gives its record, or nothing. An id match is what
        // makes a normal fileset a profile.
        const QSet<qint64> profiles = inProfiles ? QSet<qint64>{7} : QSet<qint64>{};
        QCOMPARE(int(convert_types::getFilesetType(fileset(info, extra), profiles)), type);
    }

    void isVppDefault_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("isVpp");
        QTest::newRow("book") << "TypeAppStoreBook" << true;
        QTest::newRow("app") << "TypeAppStoreMacApp" << true;
        QTest::newRow("profile") << "TypeProfile" << false;
        QTest::newRow("update") << "TypeOSUpdate" << false;
    }

    void isVppDefault()
    {
        QFETCH(QString, type);
        QFETCH(bool, isVpp);
        IconDataCache icons;
        // The record carries nothing but its type, so isVpp has to be derived from that type
        // alone. The status object is a real one, while the profile ids and category names are
        // left empty.
        const auto model = convert_types::kioskFilesetAndStatusToFilesetModel(
            fileset({{"filesetType", type}}), std::make_shared<FilesetInstallationStatusModel>(), {}, {}, icons);
        QCOMPARE(model.isVpp, isVpp);
    }

    void iconData_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("imageData");
        QTest::addColumn<bool>("fails");
        // An address is accepted without being image data, so both flags are false. In rows that
        // fail, imageData is not compared, because the exception leaves the test before the
        // comparison.
        QTest::newRow("https URL") << QByteArray("https://cdn.test/a.png") << false << false;
        QTest::newRow("http URL") << QByteArray("http://cdn.test/a.png") << false << false;
        // The prefix test for addresses is case-sensitive here, so this text is taken for Base64
        // and fails on characters such as the colon. isWebIconAddress(), tested below, does accept
        // a scheme in capitals.
        QTest::newRow("URL in capitals is Base64, and not valid") << QByteArray("HTTPS://cdn.test/a.png") << false << true;
        QTest::newRow("Base64") << QByteArray("aGVsbG8=") << true << false;
        QTest::newRow("not Base64") << QByteArray("**") << false << true;
        // In UTF-8 the accented letter becomes two bytes above 127, neither of which belongs to
        // the Base64 alphabet.
        QTest::newRow("not ASCII") << QString("aGVsbG\u00e9=").toUtf8() << false << true;
    }

    void iconData()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, imageData);
        QFETCH(bool, fails);
        IconDataCache icons;
        try {
            // Both ways out are checked. If the call returns in a row that should fail, the line
            // after it reports that; if it throws in a row that should pass, the handler does.
            QCOMPARE(check(icons, text), imageData);
            QVERIFY(!fails);
        } catch (const ServerApiInvalidDataException &) {
            QVERIFY(fails);
        }
    }

    // Only http and https addresses with a host are shown from the web; any
    // other scheme, a network share or a path would have Qt open a file, a
    // resource or a share itself.
    void webIconAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https") << "https://cdn.test/a.png" << true;
        QTest::newRow("http") << "http://cdn.test/a.png?size=54#x" << true;
        // Schemes are compared without regard to case, as URLs require, which is why the refused
        // file address also has a row in capitals.
        QTest::newRow("https in capitals") << "HTTPS://cdn.test/a.png" << true;
        QTest::newRow("http in mixed case") << "hTtP://cdn.test:8080/a.png" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("file in capitals") << "FILE:///etc/passwd" << false;
        QTest::newRow("file with a host") << "file://host/share/a.png" << false;
        QTest::newRow("qrc") << "qrc:/assets/images/app_icon.jpg" << false;
        QTest::newRow("resource path") << ":/assets/images/app_icon.jpg" << false;
        QTest::newRow("data") << "data:image/svg+xml;base64,PHN2Zy8+" << false;
        QTest::newRow("ftp") << "ftp://cdn.test/a.png" << false;
        QTest::newRow("image provider") << "image://icon/grid" << false;
        QTest::newRow("smb") << "smb://host/share/a.png" << false;
        QTest::newRow("network path") << "//host/share/a.png" << false;
        QTest::newRow("UNC path") << "\\\\host\\share\\a.png" << false;
        // Backslashes do not stand in for the slashes before a host, and the next row shows that
        // they may not appear within the host part either.
        QTest::newRow("http with backslashes") << "http:\\\\host\\share\\a.png" << false;
        QTest::newRow("https with a backslash host") << "https://host\\share/a.png" << false;
        // The scheme alone is not enough: between the second and third slash there is an empty
        // host, so the address names no web server.
        QTest::newRow("http without a host") << "http:///etc/passwd" << false;
        QTest::newRow("http without slashes") << "http:cdn.test/a.png" << false;
        QTest::newRow("absolute path") << "/etc/passwd" << false;
        QTest::newRow("windows path") << "C:/Users/a.png" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }

    void webIconAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QCOMPARE(isWebIconAddress(text), shown);
    }

    // A category's icon text becomes a source QML can only load through the
    // checked decoder or from the web; never the text as Qt would read it.
    void iconSourceForText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("source");
        QTest::newRow("web address") << "https://cdn.test/a.png" << "https://cdn.test/a.png";
        QTest::newRow("Base64") << "iVBORw0KGgo=" << "image://received-icon/iVBORw0KGgo=";
        // A slash belongs to the Base64 alphabet and the text has 12 characters, a multiple of
        // four, so it passes as Base64. The provider prefix in front keeps Qt from reading it as a
        // network path.
        QTest::newRow("Base64 of a network path") << "//host/share" << "image://received-icon///host/share";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("qrc") << "qrc:/assets/images/app_icon.jpg" << "";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << "";
        QTest::newRow("ftp") << "ftp://cdn.test/a.png" << "";
        QTest::newRow("UNC path") << "\\\\host\\share" << "";
        // A question mark and a hash would start the query and the fragment of the image address,
        // cutting the text short. Such a text gives an empty source.
        QTest::newRow("address characters") << "aGVs?bG8#=" << "";
        QTest::newRow("not Latin-1") << "aGVsbG\u20ac=" << "";
        QTest::newRow("empty") << "" << "";
    }

    void iconSourceForText()
    {
        QFETCH(QString, text);
        QFETCH(QString, source);
        // The leading colons reach the free function. Without them the name would mean this slot,
        // which hides it inside the class.
        QCOMPARE(::iconSourceForText(text), source);
    }

    // A fileset address that passes for a URL but names no web host is kept
    // as text (the models compare it) and shown as the placeholder, with one
    // log line for as long as the cache holds it.
    void iconAddressWithoutAWebHostIsLoggedOnce()
    {
        // The capture is created before the cache is used, so that it is in place when the warning
        // is written.
        LogCapture log;
        IconDataCache icons;
        icons.beginPass();
        std::optional<Utf8Text> first = Utf8Text(QByteArray("http:///etc/passwd"));
        std::optional<Utf8Text> second = Utf8Text(QByteArray("http:///etc/passwd"));
        QVERIFY(!icons.checkSharingText(first));
        QVERIFY(!icons.checkSharingText(second));
        QVERIFY(!check(icons, "https://cdn.test/a.png"));
        icons.endPass();
        QCOMPARE(second->bytes(), QByteArray("http:///etc/passwd"));
        // Addresses do not go through the decoder, so three checked texts leave the count at 0.
        QCOMPARE(icons.decodeCount(), 0);
        const QString line = QStringLiteral("Icon not shown: its address is not an http or https URL");
        QCOMPARE(std::count_if(log.records().begin(), log.records().end(),
                               [&](const LogRecord &record) { return record.message == line; }),
                 1);
        QVERIFY(log.contains(LogLevel::Warning, line));
    }

    // Long texts that differ in one character only, between the characters
    // the hash looks at, are still two icons.
    void longIconTextsDifferingInOneCharacter()
    {
        IconDataCache icons;
        // 6000 bytes divide evenly by three and give 8000 Base64 characters without padding.
        const QByteArray first = QByteArray(6000, 'p').toBase64();
        QByteArray other = first;
        // Writing through the index detaches the copy, so first stays as it was. Position 3001 is
        // the second character of a group of four and holds an H; a q is also in the alphabet, so
        // the text remains valid Base64 and differs in content only.
        other[3001] = 'q';
        std::optional<Utf8Text> second = Utf8Text(other);
        QVERIFY(check(icons, first));
        QVERIFY(icons.checkSharingText(second));
        QCOMPARE(icons.decodeCount(), 2);
        // Had the cache taken the two texts for one, it would have pointed second at the bytes of
        // first.
        QCOMPARE(second->bytes(), other);
    }

    // Copies of one text compare equal at once; texts in buffers of their
    // own compare by their bytes.
    void utf8TextsCompareByTheirBytes()
    {
        // Eight characters repeated 64 times make 512 bytes. Position 300 falls on the fifth
        // character of the pattern, a b, so writing a Z there does change the text.
        const QByteArray bytes = QByteArray("aGVsbG8h").repeated(64);
        QByteArray changed = bytes;
        changed[300] = 'Z';
        const Utf8Text text(bytes);
        QVERIFY(text == Utf8Text(text));
        // This QByteArray constructor copies the bytes, which gives a text equal in content but in
        // a buffer of its own.
        QVERIFY(text == Utf8Text(QByteArray(bytes.constData(), bytes.size())));
        QVERIFY(!(text == Utf8Text(changed)));
        // The first 100 of the 512 bytes agree, so it is the length that has to tell these two
        // apart.
        QVERIFY(!(text == Utf8Text(bytes.left(100))));
        QVERIFY(Utf8Text() == Utf8Text(QByteArray("")));
    }

    // A state read anew hands the same icon in texts of its own; the cache
    // checks it once through passes that use either text, and points each
    // new text at the first, so one icon is held once.
    void sameIconInNewTextsIsDecodedOnce()
    {
        const QByteArray first = QByteArray("aGVsbG8h").repeated(512);
        IconDataCache icons;
        QByteArray kept;
        for (int pass = 0; pass < 3; ++pass) {
            // The bytes are copied into a new buffer in each round, as they would be after reading
            // the state again. Passing first itself would share its buffer.
            std::optional<Utf8Text> text = Utf8Text(QByteArray(first.constData(), first.size()));
            icons.beginPass();
            QVERIFY(icons.checkSharingText(text));
            // The entry survives the end of the pass because the text was checked within it.
            icons.endPass();
            QCOMPARE(text->bytes(), first);
            if (pass > 0) {
                QCOMPARE(text->bytes().constData(), kept.constData());
            }
            kept = text->bytes();
        }
        // Three passes with three separate texts lead to one decoding and one entry.
        QCOMPARE(icons.decodeCount(), 1);
        QCOMPARE(icons.size(), 1);
    }

    void iconIsDecodedOncePerDistinctText()
    {
        IconDataCache icons;
        icons.beginPass();
        check(icons, "aGVsbG8=");
        check(icons, "aGVsbG8=");
        check(icons, "d29ybGQ=");
        icons.endPass();
        // Three checks but two distinct texts, so the repeated one is answered from the cache even
        // within a single pass.
        QCOMPARE(icons.decodeCount(), 2);
        icons.beginPass();
        check(icons, "aGVsbG8=");
        icons.endPass();
        // decodeCount() is a running total and is not reset by a new pass; it stays at 2 because
        // the text is still known from the pass before.
        QCOMPARE(icons.decodeCount(), 2);
        QCOMPARE(icons.size(), 1); // the unused icon is dropped
    }

    // A pass converts only the records that changed since the last one; a
    // change of what every record's model depends on converts them all.
    void keptModels_data()
    {
        // The column converted holds the further conversions in the second pass. With two records,
        // 0 means that both models were kept and 2 that both were made again.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("converted");
        QTest::addColumn<QString>("firstCategory");
        QTest::newRow("nothing") << "" << 0 << "Tools";
        // Records are compared by value: a new object read from equal JSON does not cause a
        // conversion.
        QTest::newRow("an equal record read anew") << "reread" << 0 << "Tools";
        QTest::newRow("one status") << "status" << 1 << "Tools";
        // A status object is compared by identity. The new one is freshly made just like the old
        // one, but the model hands out the pointer, and a kept model would go on showing the old
        // object.
        QTest::newRow("one status object") << "status object" << 1 << "Tools";
        // Only fileset 2 becomes a profile, yet both are converted, since the set of profiles is
        // an input to every model.
        QTest::newRow("the profiles") << "profiles" << 2 << "Tools";
        QTest::newRow("a category name") << "category" << 2 << "Office";
    }

    void keptModels()
    {
        QFETCH(QString, change);
        QFETCH(int, converted);
        QFETCH(QString, firstCategory);
        const auto record = [](qint64 id, const QString &status) {
            // The picture depends on the id, so the two records have different icons and account
            // for two decodings.
            const QByteArray picture = "picture " + QByteArray::number(id);
            return KioskFileset::fromJson({{"filesetRevisionId", id},
                                           {"status", status},
                                           {"kioskInfo", QJsonObject{{"title", QString("Fileset %1").arg(id)},
                                                                     {"categoryId", 1},
                                                                     {"iconData", QString(picture.toBase64())}}}});
        };
        QList<KioskFileset> records{record(1, "NOT_INSTALLED"), record(2, "NOT_INSTALLED")};
        QList<FilesetInstallationStatusPtr> statuses{std::make_shared<FilesetInstallationStatusModel>(),
                                                     std::make_shared<FilesetInstallationStatusModel>()};
        QSet<qint64> profiles;
        QHash<qint64, QString> categories{{1, "Tools"}};
        IconDataCache icons;
        FilesetModelCache cache;
        // Everything is captured by reference, so a change made to the records, statuses, profiles
        // or categories below takes effect in the next call.
        const auto pass = [&] {
            QList<FilesetModel> models;
            icons.beginPass();
            cache.beginPass(profiles, categories);
            for (int i = 0; i < records.size(); ++i) {
                models << cache.model(records[i], statuses[i], icons);
            }
            // The passes are nested: the icon pass opens first and closes last, and is still open
            // while the model cache ends its own. A kept model is not converted again, yet its
            // icon has to outlive the icon pass, which the end of this test checks.
            cache.endPass();
            icons.endPass();
            return models;
        };
        pass();
        QCOMPARE(cache.conversionCount(), 2);

        // The row named "nothing" has an empty change, which matches no branch, so the second pass
        // sees the same input as the first.
        if (change == "reread") {
            records[0] = record(1, "NOT_INSTALLED");
        } else if (change == "status") {
            records[0].status = KioskFilesetStatus::installed;
        } else if (change == "status object") {
            statuses[0] = std::make_shared<FilesetInstallationStatusModel>();
        } else if (change == "profiles") {
            profiles = {2};
        } else if (change == "category") {
            categories = {{1, "Office"}};
        }
        const QList<FilesetModel> models = pass();
        // The counter runs on from the first pass, which had converted both records, hence the 2
        // added here.
        QCOMPARE(cache.conversionCount(), 2 + converted);
        QCOMPARE(models.at(0).categoryName, std::optional<QString>(firstCategory));
        // With the profiles set to {2}, the second record becomes a profile; in the other rows it
        // has no type and no matching id and remains an app.
        QCOMPARE(models.at(1).type, change == "profiles" ? FilesetType::profile : FilesetType::app);
        // Shared pointers compare by address, so the model must hold the very object passed in
        // last, also in the row that replaced it.
        QVERIFY(models.at(0).installationStatus == statuses.at(0));

        // A later change of a record whose model was kept finds its icon.
        records[1].status = KioskFilesetStatus::installFailed;
        const FilesetModel changed = pass().at(1);
        QVERIFY(changed.iconIsImageData);
        QVERIFY(changed.iconText);
        QCOMPARE(changed.iconText->bytes(), QByteArray("picture 2").toBase64());
        // One decoding per picture after three passes: the icon of the second record was still
        // there when its changed record was converted.
        QCOMPARE(icons.decodeCount(), 2);
    }

    void keptModelsGoWithTheirFilesets()
    {
        const auto record = [](qint64 id) {
            return KioskFileset::fromJson({{"filesetRevisionId", id}, {"kioskInfo", QJsonObject{{"title", "A"}}}});
        };
        const auto status = std::make_shared<FilesetInstallationStatusModel>();
        IconDataCache icons;
        FilesetModelCache cache;
        cache.beginPass({}, {});
        // The records have no icon, so the icon cache is not needed for anything and no icon pass
        // is opened.
        cache.model(record(1), status, icons);
        cache.model(record(2), status, icons);
        cache.endPass();
        cache.beginPass({}, {});
        QCOMPARE(cache.model(record(2), status, icons).filesetRevisionId, 2);
        cache.endPass();
        QCOMPARE(cache.size(), 1);
        // The second pass adds nothing to the count because record 2 is answered from the cache,
        // while record 1, not asked for, goes when that pass ends.
        QCOMPARE(cache.conversionCount(), 2);
    }

    void categoryParent()
    {
        // A parentId of 0 marks a top-level category and becomes an empty optional. A missing one
        // becomes -1 instead, so the two cases stay distinguishable.
        const auto top = convert_types::kioskCategoryToCategoryModel(KioskCategory::fromJson({{"id", 1}, {"parentId", 0}}));
        const auto orphan = convert_types::kioskCategoryToCategoryModel(KioskCategory::fromJson({{"id", 2}}));
        QCOMPARE(top.parentId, std::nullopt);
        QCOMPARE(orphan.parentId, std::optional<qint64>(-1));
        QCOMPARE(orphan.iconData, QString());
    }

    void informationScreenModel()
    {
        // White space goes at both ends, including the line break, and a JSON null is treated like
        // a missing field. A value of the wrong type, such as the number 5 below, throws.
        const auto model = InformationScreenModel::fromJson({{"organization_name", "  Acme \n"}, {"organization_phone", QJsonValue::Null}});
        QCOMPARE(model.organizationName, QStringLiteral("Acme"));
        QVERIFY(!model.isEmpty());
        QVERIFY(InformationScreenModel::fromJson({}).isEmpty());
        QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException, InformationScreenModel::fromJson({{"organization_email", 5}}));
        const auto verified = InformationScreenModel::fromJson({{"last_verified", "2024-03-01T08:00:00Z"}});
        // Both sides are compared in UTC, so the result does not depend on the time zone of the
        // machine.
        QCOMPARE(verified.lastVerified->toUTC(), QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC));
    }

    void vppInvites()
    {
        // The four users cover the sorting: A is registered and has an address, so it is an
        // invitation; B has an empty address and D has no status, so they land in neither list; C
        // is retired and is listed even without an address.
        const QJsonObject body{{"welcome_name", "Dana"},
                               {"users", QJsonArray{QJsonObject{{"organization_name", "A"}, {"invite_url", "https://a.test"}, {"status", "Registered"}},
                                                    QJsonObject{{"organization_name", "B"}, {"invite_url", ""}, {"status", "Registered"}},
                                                    QJsonObject{{"organization_name", "C"}, {"status", "Retired"}},
                                                    QJsonObject{{"organization_name", "D"}, {"invite_url", "https://d.test"}}}}};
        const auto model = VppInvitesModel::fromJson(body);
        QCOMPARE(model.welcomeName, QStringLiteral("Dana"));
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE(model.invitations, (QList<VppOrganization>{{"A", "https://a.test"}}));
        QCOMPARE(model.retired, (QList<VppOrganization>{{"C", ""}}));
        // The list of users may be empty, but a missing welcome_name is an error.
        QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException, VppInvitesModel::fromJson({{"users", QJsonArray{}}}));
        QVERIFY(VppInvitesModel::empty().invitations.isEmpty());
    }

    void notificationExpiry()
    {
        // The time is taken once and passed in, so that the default expiry can be compared with
        // exactly the moment the parser used.
        const QDateTime now = QDateTime::currentDateTime();
        const auto withoutExpiry = NotificationModel::fromJson({{"title", " Hi "}}, now);
        QCOMPARE(withoutExpiry.title, QStringLiteral("Hi"));
        QVERIFY(withoutExpiry.expiresAt <= now); // already expired
        const auto later = NotificationModel::fromJsonText(QStringLiteral("{\"expires_at\":\"2999-01-01T00:00:00Z\"}"), now);
        QVERIFY(later.expiresAt > now);
    }

    void organizationInformation()
    {
        const auto model = OrganizationInformationModel::fromJson({{"OrganizationLostModeMessage", " Lost "}, {"OrganizationPhone", "123"}});
        QCOMPARE(model.lostModeMessage, QStringLiteral("Lost"));
        // A missing field gives an empty string and no exception.
        QCOMPARE(model.lostModeFootnote, QString());
        QCOMPARE(model.phone, QStringLiteral("123"));
    }

    void clientVersionAndLastConnection()
    {
        // Each part takes one byte, the major version the highest: 15, 2, 3 and 7 give "15.2.3",
        // the lowest byte not being shown.
        const qint64 version = (15 << 24) | (2 << 16) | (3 << 8) | 7;
        QCOMPARE(ZpcldServerApi::getVersion({{"versionNumber", version}}), QStringLiteral("15.2.3"));
        QCOMPARE(ZpcldServerApi::getVersion({{"versionNumber", version}, {"revision", 77}}), QStringLiteral("15.2.3 (Rev. 77)"));
        // A revision may be a number or a text, but versionNumber has to be a number; as the text
        // "1" it throws.
        QCOMPARE(ZpcldServerApi::getVersion({{"versionNumber", version}, {"revision", "b9"}}), QStringLiteral("15.2.3 (Rev. b9)"));
        QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException, ZpcldServerApi::getVersion({{"versionNumber", "1"}}));
        // Zero seconds means that there has been no connection, the same as a missing field, and
        // is not shown as the start of 1970.
        QCOMPARE(ZpcldServerApi::getLastConnected({{"lastSuccessfulConnection", 0}}), std::nullopt);
        QCOMPARE(ZpcldServerApi::getLastConnected({}), std::nullopt);
        QCOMPARE(ZpcldServerApi::getLastConnected({{"lastSuccessfulConnection", 60}})->toUTC(),
                 QDateTime::fromSecsSinceEpoch(60, Qt::UTC));
    }
};

// The guiless main creates a QCoreApplication, which is enough as no test here opens a window. The
// moc file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestViewModels)
#include "tst_view_models.moc"
