/*
 * Checks how the daemon's JSON messages are turned into records and back. Most tests feed a small
 * JSON object to a record's fromJson() and compare single fields, or expect
 * ServerApiInvalidDataException; the writing tests parse the output of toJson() again or look at
 * its raw text where key order or exact digits matter. Data functions supply rows of input and
 * expected outcome to the test of the same name. The line drawn throughout is between values that
 * fall back to a default, such as an unknown enum text, and values that make the whole message
 * unreadable, such as a member of the wrong JSON kind.
 */
#include "json/json_reader.h"
#include "support/log_capture.h"
#include "zpcld/records/msg_wrapper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

namespace {

// Malformed text, or a document that is not an object, comes back as an empty object and raises no
// error, so a typo in a sample shows up only through the checks that follow.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Builds a fileset with a revision id and an empty kioskInfo, so that a row needs to name only the
// members it is about. Without a kioskInfo the fileset would not decode at all.
QJsonObject minimalFileset(QJsonObject extra = {})
{
    QJsonObject fileset{{QStringLiteral("filesetRevisionId"), 11}, {QStringLiteral("kioskInfo"), QJsonObject{}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        // insert() replaces an existing key, so a row can override the defaults: a
        // filesetRevisionId of 1.5 takes the place of 11.
        fileset.insert(it.key(), it.value());
    }
    return fileset;
}

// Scans the raw text because QJsonObject sorts its keys and would hide the order in which the
// writer put them. For {"a":{"b":1},"c":[2]} the result is a, c: the string b is met at depth 2
// and skipped.
QStringList keysInTextOrder(const QByteArray &json)
{
    // Top-level keys only: the writer emits compact text without blanks.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" inside a string does not end it.
                ++i;
            } else if (c == '"') {
                inString = false;
                // A string is a key only if a colon follows directly; a string value is followed
                // by a comma or a closing bracket.
                if (depth == 1 && i + 1 < json.size() && json[i + 1] == ':') {
                    keys.append(QString::fromUtf8(json.mid(start + 1, i - start - 1)));
                }
            }
        } else if (c == '"') {
            inString = true;
            start = i;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}

} // namespace

class TestProtocolRecords : public QObject {
    Q_OBJECT

private slots:
    // The type and warnings columns belong together: an unknown or wrongly cased type still
    // decodes, as MsgType::unknown, at the price of one warning. Rows that must not decode carry a
    // 0 as type, which is not compared, but their warning count is still checked.
    void envelopeReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("warnings");

        QTest::newRow("verifyResp, no slots") << QByteArray(R"({"msgType":"verifyResp"})") << true
                                              << int(MsgType::verifyResp) << 0;
        QTest::newRow("unknown type string") << QByteArray(R"({"msgType":"fooBar"})") << true
                                             << int(MsgType::unknown) << 1;
        QTest::newRow("case matters") << QByteArray(R"({"msgType":"VerifyResp"})") << true << int(MsgType::unknown)
                                      << 1;
        QTest::newRow("controllerState null")
            << QByteArray(R"({"msgType":"controllerState","controllerState":null})") << true
            << int(MsgType::controllerState) << 0;
        QTest::newRow("missing msgType") << QByteArray(R"({"controllerState":{}})") << false << 0 << 0;
        QTest::newRow("msgType not a string") << QByteArray(R"({"msgType":3})") << false << 0 << 0;
        QTest::newRow("payload not an object")
            << QByteArray(R"({"msgType":"controllerState","controllerState":[]})") << false << 0 << 0;
        QTest::newRow("newUserNotifications not an object")
            << QByteArray(R"({"msgType":"newUserNotifications","newUserNotifications":1})") << false << 0 << 0;
        // The message type does not limit which slots are read: the httpGetResp here lacks its
        // requestId, and that alone spoils a verifyResp envelope.
        QTest::newRow("undecodable record in another type's slot")
            << QByteArray(R"({"msgType":"verifyResp","httpGetResp":{"error":""}})") << false << 0 << 0;
        // The type says Request while its slot is called startTvSessionReq, so the slot name
        // cannot be derived from the type text.
        QTest::newRow("TV session type and key differ")
            << QByteArray("{\"msgType\":\"startTvSessionRequest\",\"startTvSessionReq\":{\"url\":\"https:/" "/x.test/\"}}")
            << true << int(MsgType::startTvSessionRequest) << 0;
        QTest::newRow("unknown keys ignored") << QByteArray(R"({"msgType":"verifyResp","whatever":[1,2]})") << true
                                              << int(MsgType::verifyResp) << 0;
    }

    void envelopeReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(int, type);
        QFETCH(int, warnings);
        // Must exist before fromJson() runs, or the warning about an unmapped type would be
        // missed.
        LogCapture log;
        try {
            const MsgWrapper wrapper = MsgWrapper::fromJson(parse(json));
            // Reached only if nothing was thrown, so it catches a row that decodes although it
            // should not. The catch block below covers the opposite case.
            QVERIFY(decodes);
            QCOMPARE(int(wrapper.msgType), type);
            // Holds for the row with an explicit null too: a null slot is read like an absent one.
            QVERIFY(!wrapper.controllerState);
            if (wrapper.msgType == MsgType::startTvSessionRequest) {
                QCOMPARE(wrapper.startTvSessionReq->url, QStringLiteral("https://x.test/"));
            }
        } catch (const ServerApiInvalidDataException &) {
            QVERIFY(!decodes);
        }
        QCOMPARE(log.messages(LogLevel::Warning).size(), warnings);
        if (warnings) {
            QVERIFY(log.messages(LogLevel::Warning)[0].startsWith(QStringLiteral("Unmapped message type: ")));
        }
    }

    // The writer emits every slot of an outgoing envelope, null where unused, in a fixed order. A
    // new slot therefore has to be added to the expected list at its place in the text.
    void envelopeWritingHoldsAllElevenKeys()
    {
        MsgWrapper verify;
        verify.msgType = MsgType::verifyReq;
        const QByteArray json = verify.toJson();
        const QStringList expected = {
            "msgType",     "controllerState", "geoLocationResp",         "filesetReq",
            "uninstallReq", "installReq",     "reinstallReq",            "getUserNotificationsReq",
            "ackUserNotificationReq", "clientStatusReq", "httpGetReq"};
        QCOMPARE(keysInTextOrder(json), expected);
        const QJsonObject object = parse(json);
        QCOMPARE(object.value(QStringLiteral("msgType")).toString(), QStringLiteral("verifyReq"));
        for (const QString &key : expected.mid(1)) {
            // An absent key gives an undefined value, for which isNull() is false, so this proves
            // that the key is present and null.
            QVERIFY2(object.value(key).isNull(), qPrintable(key));
        }
        MsgWrapper unknown;
        // toString() gives an empty string for null as well, so this accepts either form for a
        // wrapper whose type was never set.
        QCOMPARE(parse(unknown.toJson()).value(QStringLiteral("msgType")).toString(), QString());
    }

    void filesetRequestAtConnection()
    {
        MsgWrapper wrapper;
        wrapper.msgType = MsgType::filesetReq;
        // The list of filesets is left out here and must be written as an empty array, not as null
        // or a missing key.
        wrapper.filesetReq = FilesetRequest{QStringLiteral("bob"), false};
        const QJsonObject request = parse(wrapper.toJson()).value(QStringLiteral("filesetReq")).toObject();
        QCOMPARE(request,
                 (QJsonObject{{QStringLiteral("logged_in_user_name"), QStringLiteral("bob")},
                              {QStringLiteral("has_logged_out"), false},
                              {QStringLiteral("filesets_to_modify"), QJsonArray()}}));
    }

    // The check column has the form field=value, and its prefix tells the test which field to
    // read. Rows that must not decode leave it empty because the comparison is never reached.
    void filesetReading_data()
    {
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("check");

        QTest::newRow("no status is invalid") << QJsonObject{} << true << "status=invalid";
        QTest::newRow("INSTALLED") << QJsonObject{{"status", "INSTALLED"}} << true << "status=installed";
        QTest::newRow("unknown status") << QJsonObject{{"status", "WHATEVER"}} << true << "status=invalid";
        QTest::newRow("wrong-case installability")
            << QJsonObject{{"installability", "installable"}} << true << "installability=none";
        QTest::newRow("installability") << QJsonObject{{"installability", "Installable"}} << true
                                        << "installability=installable";
        QTest::newRow("deadline date digits") << QJsonObject{{"rebootDeadlineDate", "1700000000"}} << true
                                              << "deadline=1700000000";
        // Text that is not a number merely means no deadline here, while the next row, a real JSON
        // number, makes the fileset unreadable. The size value further down is stricter: "2k"
        // fails even though it is text.
        QTest::newRow("deadline date letters") << QJsonObject{{"rebootDeadlineDate", "soon"}} << true
                                               << "deadline=none";
        QTest::newRow("deadline date as number") << QJsonObject{{"rebootDeadlineDate", 5}} << false << "";
        QTest::newRow("licence unknown") << QJsonObject{{"licenseAssignment", "kNope"}} << true << "licence=user";
        QTest::newRow("licence device") << QJsonObject{{"licenseAssignment", "kAssignLicenseToDevice"}} << true
                                        << "licence=device";
        QTest::newRow("revision id with fraction") << QJsonObject{{"filesetRevisionId", 1.5}} << false << "";
        QTest::newRow("title not a string") << QJsonObject{{"kioskInfo", QJsonObject{{"title", 3}}}} << false << "";
        QTest::newRow("size value text") << QJsonObject{{"kioskInfo", QJsonObject{{"size", QJsonObject{{"value", "2048"}, {"displayValue", "2 KB"}}}}}}
                                         << true << "size=2048/2 KB";
        // A missing size value counts as 0, unlike one that is present but not numeric.
        QTest::newRow("size value absent") << QJsonObject{{"kioskInfo", QJsonObject{{"size", QJsonObject{{"displayValue", "2 KB"}}}}}}
                                           << true << "size=0/2 KB";
        QTest::newRow("size value letters") << QJsonObject{{"kioskInfo", QJsonObject{{"size", QJsonObject{{"value", "2k"}}}}}}
                                            << false << "";
        QTest::newRow("unknown fileset type") << QJsonObject{{"kioskInfo", QJsonObject{{"filesetType", "TypeX"}}}}
                                              << true << "type=normal";
        QTest::newRow("dependency not an object") << QJsonObject{{"dependencies", QJsonArray{1}}} << false << "";
    }

    void filesetReading()
    {
        QFETCH(QJsonObject, members);
        QFETCH(bool, decodes);
        QFETCH(QString, check);
        QJsonObject object = minimalFileset(members);
        if (members.contains(QStringLiteral("kioskInfo"))) {
            object.insert(QStringLiteral("kioskInfo"), members.value(QStringLiteral("kioskInfo")));
        }
        try {
            const KioskFileset fileset = KioskFileset::fromJson(object);
            QVERIFY(decodes);
            QString actual;
            if (check.startsWith(QStringLiteral("status="))) {
                // enumText() gives text such as KioskFilesetStatus.installed; section() from index
                // 1 drops the part before the dot and leaves installed.
                actual = QStringLiteral("status=") + enumText(fileset.status).section(QLatin1Char('.'), 1);
            } else if (check.startsWith(QStringLiteral("installability="))) {
                actual = QStringLiteral("installability=")
                    + (fileset.installability ? enumText(*fileset.installability).section(QLatin1Char('.'), 1)
                                              : QStringLiteral("none"));
            } else if (check.startsWith(QStringLiteral("deadline="))) {
                actual = QStringLiteral("deadline=")
                    + (fileset.rebootDeadlineDate ? QString::number(*fileset.rebootDeadlineDate) : QStringLiteral("none"));
            } else if (check.startsWith(QStringLiteral("licence="))) {
                actual = fileset.licenseAssignment == LicenseAssignmentType::assignLicenseToUser ? QStringLiteral("licence=user")
                    : fileset.licenseAssignment == LicenseAssignmentType::assignLicenseToDevice  ? QStringLiteral("licence=device")
                                                                                                 : QStringLiteral("licence=other");
            } else if (check.startsWith(QStringLiteral("size="))) {
                // The size is optional and is dereferenced without a check, so a row that starts
                // with size= must supply a size object.
                actual = QStringLiteral("size=") + QString::number(fileset.kioskInfo.size->value) + QLatin1Char('/')
                    + fileset.kioskInfo.size->displayValue;
            } else if (check.startsWith(QStringLiteral("type="))) {
                actual = fileset.kioskInfo.filesetType == KioskInfoFilesetType::normalFileset ? QStringLiteral("type=normal")
                                                                                              : QStringLiteral("type=other");
            }
            // A prefix that no branch knows leaves actual empty, so such a row fails here and does
            // not pass unnoticed.
            QCOMPARE(actual, check);
        } catch (const ServerApiInvalidDataException &) {
            QVERIFY(!decodes);
        }
    }

    // One bad entry is not skipped: it makes the whole controller state fail, including filesets
    // that are fine.
    void filesetWithoutKioskInfoMakesTheStateUndecodable()
    {
        const QJsonObject state{{QStringLiteral("fileset"), QJsonArray{QJsonObject{{QStringLiteral("filesetRevisionId"), 1}}}}};
        QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException, ControllerState::fromJson(state));
    }

    // Sends a fileset through fromJson() and out again inside an install request. Enum texts must
    // come back letter for letter, while members absent from the input get a null or their
    // default.
    void filesetRoundTripKeepsStrings()
    {
        const QJsonObject in = minimalFileset({{"status", "NOT_INSTALLED"},
                                               {"installability", "Installable"},
                                               {"reinstallability", "Reinstallable"},
                                               {"rebootDeadlineDate", "1700000000"},
                                               {"rebootMode", "Soft"}});
        MsgWrapper wrapper;
        wrapper.msgType = MsgType::installReq;
        wrapper.installReq = InstallRequest{{{KioskFileset::fromJson(in)}}};
        const QJsonObject out = parse(wrapper.toJson())
                                    .value(QStringLiteral("installReq"))
                                    .toObject()
                                    .value(QStringLiteral("filesets"))
                                    .toArray()
                                    .at(0)
                                    .toObject();
        QCOMPARE(out.value(QStringLiteral("installability")).toString(), QStringLiteral("Installable"));
        QCOMPARE(out.value(QStringLiteral("reinstallability")).toString(), QStringLiteral("Reinstallable"));
        // Comparing with an explicit null fails for a missing key, which would be undefined, so
        // the key must be written.
        QCOMPARE(out.value(QStringLiteral("uninstallability")), QJsonValue(QJsonValue::Null));
        QCOMPARE(out.value(QStringLiteral("status")).toString(), QStringLiteral("NOT_INSTALLED"));
        QCOMPARE(out.value(QStringLiteral("rebootMode")).toString(), QStringLiteral("Soft"));
        // The two directions differ on purpose of the format: the deadline is read as the text
        // "1700000000" but written as a number.
        QVERIFY(out.value(QStringLiteral("rebootDeadlineDate")).isDouble());
        QCOMPARE(out.value(QStringLiteral("rebootDeadlineDate")).toInteger(), 1700000000);
        // The input has no licenseAssignment, so this is the default being written out.
        QCOMPARE(out.value(QStringLiteral("licenseAssignment")).toString(), QStringLiteral("kAssignLicenseToUser"));
    }

    // Deadlines are texts in whole seconds, each placed relative to one fixed now, so the rows do
    // not depend on the clock.
    void rebootStatusDeadlines_data()
    {
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<qint64>("nowSeconds");
        QTest::addColumn<bool>("pastSoft");
        QTest::addColumn<bool>("pastDeadline");
        QTest::addColumn<bool>("forced");

        const qint64 now = 1800000000;
        const auto text = [](qint64 v) { return QString::number(v); };
        // With neither deadline set nothing is past, yet the deadline counts as forced. The same
        // answer is expected once the soft deadline has passed or when the forced one comes first;
        // only a soft deadline still ahead of the forced one gives false.
        QTest::newRow("no deadlines") << QJsonObject{} << now << false << false << true;
        QTest::newRow("soft passed, forced in an hour")
            << QJsonObject{{"softRebootDeadline", text(now - 100)}, {"forcedRebootDeadline", text(now + 3600)}} << now
            << true << true << true;
        QTest::newRow("soft in an hour, no forced") << QJsonObject{{"softRebootDeadline", text(now + 3600)}} << now
                                                   << false << false << false;
        QTest::newRow("forced earlier than soft")
            << QJsonObject{{"softRebootDeadline", text(now + 7200)}, {"forcedRebootDeadline", text(now + 3600)}} << now
            << false << false << true;
        // pastDeadline needs just one of the two to have passed: here the forced one has, by a
        // second, while pastSoftDeadline stays false.
        QTest::newRow("only forced passed") << QJsonObject{{"forcedRebootDeadline", text(now - 1)}} << now << false
                                            << true << true;
    }

    void rebootStatusDeadlines()
    {
        QFETCH(QJsonObject, members);
        QFETCH(qint64, nowSeconds);
        QFETCH(bool, pastSoft);
        QFETCH(bool, pastDeadline);
        QFETCH(bool, forced);
        const RebootStatus status = RebootStatus::fromJson(members);
        // The record holds seconds but its methods take milliseconds: 1800000000 becomes
        // 1800000000000.
        const qint64 nowMs = nowSeconds * 1000;
        QCOMPARE(status.pastSoftDeadline(nowMs), pastSoft);
        QCOMPARE(status.pastDeadline(nowMs), pastDeadline);
        QCOMPARE(status.deadlineIsForced(nowMs), forced);
    }

    void rebootStatusAbsentDeadlineIsNeverPast()
    {
        const RebootStatus status = RebootStatus::fromJson({});
        QCOMPARE(status.softRebootDeadline, RebootStatus::noDeadline);
        // An absent deadline is stored as 2^63 - 1, the same number as this now. Scaling it to
        // milliseconds would overflow, so it has to be treated as a special value.
        QVERIFY(!status.pastSoftDeadline(std::numeric_limits<qint64>::max()));
        QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException,
                                 RebootStatus::fromJson({{QStringLiteral("softRebootDeadline"), QStringLiteral("x")}}));
        // Deadlines are written as numbers, 2^63 - 1 without rounding.
        QVERIFY(status.toJson().contains("\"softRebootDeadline\":9223372036854775807"));
    }

    // Reads a state with one sample of each kind of part, then checks what the writer leaves out
    // and the order of its keys.
    void controllerStateReading()
    {
        const QJsonObject state = parse(R"({
            "fileset": [{"filesetRevisionId": 5, "kioskInfo": {"title": "A"}}],
            "shouldReboot": true, "softRebootDeadline": "100",
            "profiles": [{"fsId": 5}],
            "categoryResponse": {"categories": [{"id": 1, "parentId": 0, "name": "Tools"}]},
            "connected": true, "lockedStatus": false, "enrolled": true,
            "mdmSettings": {"host": "h", "sharedSecret": "s3cr3t-value"}
        })");
        const ControllerState read = ControllerState::fromJson(state);
        QCOMPARE(read.fileset.size(), 1);
        // The reboot members lie flat in the state's JSON but are gathered in a record of their
        // own, and the text "100" becomes the number 100.
        QCOMPARE(read.rebootStatus.shouldReboot, std::optional(true));
        QCOMPARE(read.rebootStatus.softRebootDeadline, 100);
        QCOMPARE(read.profiles.at(0).fsId, 5);
        QCOMPARE(read.categoryResponse->categories.at(0).name, QStringLiteral("Tools"));
        // The sample has no trackingState, which means untracked. An unknown text, tested at the
        // end, gives no value at all.
        QCOMPARE(read.trackingState, std::optional(TrackingState::untracked));
        QCOMPARE(read.mdmSettings->sharedSecret, std::optional(QStringLiteral("s3cr3t-value")));
        const QByteArray written = read.toJson();
        // The secret is readable in memory but must not appear in written text; the next check
        // makes sure that its key is gone too.
        QVERIFY(!written.contains("s3cr3t-value"));
        QVERIFY(!written.contains("sharedSecret"));
        const QStringList keys = keysInTextOrder(written);
        // The seven reboot members follow directly after fileset, at the top level and not nested
        // in an object.
        QCOMPARE(keys.mid(0, 8), (QStringList{"fileset", "shouldReboot", "statusText", "progress", "message",
                                              "messageDetail", "softRebootDeadline", "forcedRebootDeadline"}));
        QCOMPARE(keys.last(), QStringLiteral("trackingState"));

        const ControllerState unknownTracking =
            ControllerState::fromJson({{QStringLiteral("trackingState"), QStringLiteral("Lost")}});
        QVERIFY(!unknownTracking.trackingState);
    }

    void answerRecords()
    {
        // An answer may lack a body, which then reads as empty, but it may not lack its requestId,
        // as the next check shows.
        const HttpGetResponse empty = HttpGetResponse::fromJson({{QStringLiteral("requestId"), 4}, {QStringLiteral("error"), QString()}});
        QVERIFY(empty.body.isEmpty());
        QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException, HttpGetResponse::fromJson({{QStringLiteral("error"), QString()}}));
        // The body arrives as text that holds JSON; a list inside it is refused.
        QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException,
                                 HttpGetResponse::fromJson({{QStringLiteral("requestId"), 1}, {QStringLiteral("body"), QStringLiteral("[1]")}}));
        QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException, ClientStatusResponse::fromJson({{QStringLiteral("requestId"), 1}}));
        const auto status = ClientStatusResponse::fromJson(
            {{QStringLiteral("requestId"), 2}, {QStringLiteral("clientStatusJson"), QStringLiteral("{\"clientName\":\"pc\"}")}});
        QCOMPARE(status.clientStatus.value(QStringLiteral("clientName")).toString(), QStringLiteral("pc"));
        const auto notifications = GetUserNotificationsResponse::fromJson(parse(R"({"notifications":[{"messageId":3}]})"));
        // Unlike in HttpGetResponse, a missing requestId is allowed here and reads as 0.
        QCOMPARE(notifications.requestId, 0);
        QCOMPARE(notifications.notifications.at(0).messageId, 3);
        QCOMPARE(notifications.notifications.at(0).jsonMessage, QString());
    }

    void geolocationWriter()
    {
        // The six empty braces are the measured values. Each is written as null under its own key,
        // and the error goes out as a number, 0 for permissionsError.
        GeolocationResponse refused{GeolocationError::permissionsError, {}, {}, {}, {}, {}, {}};
        QCOMPARE(refused.toJson(), QByteArray(R"({"error":0,"latitude":null,"longitude":null,"altitude":null,"timestamp":null,"horizontalAccuracy":null,"verticalAccuracy":null})"));
        QCOMPARE(codeToError(7), GeolocationError::noError);
        QCOMPARE(codeToError(1), GeolocationError::closedError);
    }

    void tableHelpers()
    {
        // The value 1 appears under both a and c, so the reverse lookup has two candidates and
        // must return the first in table order.
        const EnumTable<int> table = {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 1}};
        QCOMPARE(mapKeyOfValue(table, 1), std::optional(QStringLiteral("a")));
        QCOMPARE(mapKeyOfValue(table, 3), std::nullopt);
        QCOMPARE(mapGetOrDefault(table, u"b", 9), 2);
        // Lookup is case-sensitive: B is not b and gets the fallback 9.
        QCOMPARE(mapGetOrDefault(table, u"B", 9), 9);
        // Runs each text to its type and back. If two texts shared a type, the way back could give
        // only one of them and the other row would fail, so each type may have one text.
        for (const auto &[text, type] : msgTypeTable()) {
            QCOMPARE(msgTypeFromString(text), type);
            QCOMPARE(msgTypeToString(type), std::optional(text));
        }
        QCOMPARE(msgTypeText(MsgType::controllerState), QStringLiteral("MsgType.controllerState"));
        QCOMPARE(enumText(KioskFilesetStatus::installed), QStringLiteral("KioskFilesetStatus.installed"));
        // Pins the number of status texts, so adding or removing one has to be matched here.
        QCOMPARE(kioskFilesetStatusTable().size(), std::size_t(23));
    }

    // Integers are read exactly up to 64 bits; anything beyond, or with a
    // fraction, is invalid data, never a wrapped or undefined value.
    void integerRange_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qint64>("value");
        QTest::newRow("largest") << QByteArray("9223372036854775807") << true << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << QByteArray("-9223372036854775808") << true << std::numeric_limits<qint64>::min();
        // One above the largest qint64. Converted to double, that largest value itself rounds up
        // to 2^63, so a plain "not greater than the maximum" test on doubles would let this number
        // through.
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::newRow("2^64") << QByteArray("18446744073709551616") << false << qint64(0);
        QTest::newRow("-1e19") << QByteArray("-1e19") << false << qint64(0);
        QTest::newRow("1e300") << QByteArray("1e300") << false << qint64(0);
        QTest::newRow("-1e300") << QByteArray("-1e300") << false << qint64(0);
        QTest::newRow("fraction") << QByteArray("1.5") << false << qint64(0);
        // Notation does not matter, only the value: 2e3 is the whole number 2000.
        QTest::newRow("exponent, whole") << QByteArray("2e3") << true << qint64(2000);
    }

    void integerRange()
    {
        QFETCH(QByteArray, number);
        QFETCH(bool, reads);
        QFETCH(qint64, value);
        // The number is pasted into the JSON text as it stands, so the parser's own handling of
        // long and exponent forms is part of the test.
        const QJsonObject fileset = parse("{\"filesetRevisionId\": " + number + ", \"kioskInfo\": {}}");
        // Text that failed to parse would give an empty object, which also throws for want of a
        // kioskInfo. This check keeps the failing rows from passing for that reason.
        QVERIFY(fileset.contains(QStringLiteral("filesetRevisionId")));
        if (reads) {
            QCOMPARE(KioskFileset::fromJson(fileset).filesetRevisionId, value);
        } else {
            QVERIFY_THROWS_EXCEPTION(ServerApiInvalidDataException, KioskFileset::fromJson(fileset));
        }
    }

    // A member of the wrong kind anywhere in a controller state makes the
    // envelope fail with the daemon-link error kind for unreadable data.
    void wrongKindIsInvalidData_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::newRow("releaseDate a number") << QByteArray(R"({"fileset":[{"kioskInfo":{"releaseDate":20240101}}]})");
        QTest::newRow("iconData an object") << QByteArray(R"({"fileset":[{"kioskInfo":{"iconData":{}}}]})");
        QTest::newRow("title a list") << QByteArray(R"({"fileset":[{"kioskInfo":{"title":["a"]}}]})");
        QTest::newRow("size value a boolean") << QByteArray(R"({"fileset":[{"kioskInfo":{"size":{"value":true}}}]})");
        QTest::newRow("size value not digits") << QByteArray(R"({"fileset":[{"kioskInfo":{"size":{"value":"12 MB"}}}]})");
        QTest::newRow("revision id beyond 64 bits") << QByteArray(R"({"fileset":[{"filesetRevisionId":1e19,"kioskInfo":{}}]})");
        QTest::newRow("statusTime a text") << QByteArray(R"({"fileset":[{"statusTime":"now","kioskInfo":{}}]})");
        QTest::newRow("rebootDeadlineDate a number") << QByteArray(R"({"fileset":[{"rebootDeadlineDate":5,"kioskInfo":{}}]})");
        QTest::newRow("dependency not an object") << QByteArray(R"({"fileset":[{"dependencies":[1],"kioskInfo":{}}]})");
        QTest::newRow("category id a text") << QByteArray(R"({"categoryResponse":{"categories":[{"id":"7"}]}})");
        QTest::newRow("soft deadline not digits") << QByteArray(R"({"softRebootDeadline":"soon"})");
        QTest::newRow("progress a text") << QByteArray(R"({"progress":"half"})");
        QTest::newRow("connected a number") << QByteArray(R"({"connected":1})");
        QTest::newRow("profiles an object") << QByteArray(R"({"profiles":{}})");
        QTest::newRow("mdm settings port a fraction") << QByteArray(R"({"mdmSettings":{"serverSslPort":1.5}})");
    }

    void wrongKindIsInvalidData()
    {
        QFETCH(QByteArray, state);
        // The state is wrapped in an envelope, so the error has to travel from the innermost
        // record out through MsgWrapper::fromJson().
        const QJsonObject envelope{{QStringLiteral("msgType"), QStringLiteral("controllerState")},
                                   {QStringLiteral("controllerState"), parse(state)}};
        try {
            (void)MsgWrapper::fromJson(envelope);
            QFAIL("decoded");
        } catch (const ServerApiException &error) {
            QCOMPARE(error.kindName(), QStringLiteral("ServerApiInvalidDataException"));
            QVERIFY(error.text().startsWith(QStringLiteral("ServerApiException: ")));
        }
    }
};

QTEST_GUILESS_MAIN(TestProtocolRecords)
#include "tst_protocol_records.moc"
