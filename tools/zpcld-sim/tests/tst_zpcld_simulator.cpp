/*
 * Runs the simulator object and a raw kiosk client in one test process and checks both ends: the
 * frames the client receives, and the state, records and signals the simulator exposes. init()
 * gives each test a fresh pair, loaded with a small scenario and already connected, and cleanup()
 * deletes it. The client collects bytes only while the event loop runs, so tests act first, then
 * wait, then compare. Connecting makes the simulator push its whole state, and most tests take
 * that frame first so that the next one read is the answer they asked for. The scenario file test
 * needs no connection and loads its own simulator.
 */
#include "raw_kiosk_client.h"
#include "zpcld_simulator.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

// The two ids differ on purpose of lookup: revision 1001 gets filesetId 1, so code that searches
// by the wrong id finds nothing.
QJsonObject kioskFileset(int revisionId, const QString &status)
{
    return {{QStringLiteral("filesetId"), revisionId - 1000},
            {QStringLiteral("filesetRevisionId"), revisionId},
            {QStringLiteral("status"), status},
            {QStringLiteral("installability"), QStringLiteral("Installable")},
            {QStringLiteral("kioskInfo"), QJsonObject{{QStringLiteral("title"), QStringLiteral("Fileset %1").arg(revisionId)}}}};
}

// The tests depend on these exact values: 1001 comes first in the array and is not installed, 1002
// is installed, one HTTP kind has a body and the other an error. Notification 7 holds a message
// object, while 8 holds a ready-made JSON string, so both forms are covered.
QJsonObject smallScenario()
{
    return {{QStringLiteral("state"),
             QJsonObject{{QStringLiteral("fileset"), QJsonArray{kioskFileset(1001, QStringLiteral("NOT_INSTALLED")),
                                                                kioskFileset(1002, QStringLiteral("INSTALLED"))}},
                         {QStringLiteral("connected"), true}}},
            {QStringLiteral("http"),
             QJsonObject{{QStringLiteral("get_general_information"),
                          QJsonObject{{QStringLiteral("body"),
                                       QJsonObject{{QStringLiteral("organization_name"), QStringLiteral(" Acme ")}}}}},
                         {QStringLiteral("get_organization_information"),
                          QJsonObject{{QStringLiteral("error"), QStringLiteral("server unreachable")}}}}},
            {QStringLiteral("notifications"),
             QJsonArray{QJsonObject{{QStringLiteral("messageId"), 7},
                                    {QStringLiteral("message"), QJsonObject{{QStringLiteral("title"), QStringLiteral("Hi")}}}},
                        QJsonObject{{QStringLiteral("messageId"), 8}, {QStringLiteral("jsonMessage"), QStringLiteral("{}")}}}}};
}

// The payload sits under a key equal to the message type. Messages without a payload, such as
// verifyReq, are therefore built by hand in the tests.
QJsonObject question(const QString &type, const QJsonObject &payload)
{
    return {{QStringLiteral("msgType"), type}, {type, payload}};
}

QJsonObject httpGet(int requestId, const QString &kind)
{
    return question(QStringLiteral("httpGetReq"),
                    {{QStringLiteral("requestId"), requestId}, {QStringLiteral("kind"), kind}});
}

QJsonObject clientStatusReq(int requestId)
{
    return question(QStringLiteral("clientStatusReq"), {{QStringLiteral("requestId"), requestId}});
}

QJsonObject installReq(const QString &type, const QJsonObject &fileset)
{
    return question(type, {{QStringLiteral("filesets"), QJsonArray{fileset}}});
}

// `more` is copied first, so a delayMs or status inside it would be overwritten by the explicit
// arguments.
QJsonObject step(int delayMs, const QString &status, const QJsonObject &more = {})
{
    QJsonObject object = more;
    object.insert(QStringLiteral("delayMs"), delayMs);
    object.insert(QStringLiteral("status"), status);
    return object;
}

// Gives an empty string both for an unknown revision and for a fileset without a status.
QString statusOf(const QJsonObject &stateEnvelope, int revisionId)
{
    const QJsonArray filesets = stateEnvelope.value(QStringLiteral("controllerState")).toObject().value(QStringLiteral("fileset")).toArray();
    for (const QJsonValue &fileset : filesets) {
        if (fileset.toObject().value(QStringLiteral("filesetRevisionId")).toInt() == revisionId)
            return fileset.toObject().value(QStringLiteral("status")).toString();
    }
    return {};
}

} // namespace

class TestZpcldSimulator : public QObject
{
    Q_OBJECT

private slots:
    // The scenario is loaded before listening, so the state pushed to the first client already
    // contains it. The port is read back from the simulator after listen().
    void init()
    {
        sim = new ZpcldSimulator(this);
        sim->loadScenario(smallScenario());
        QVERIFY(sim->listen());
        client = new RawKioskClient(this);
        QVERIFY(client->connectTo(sim->port()));
    }

    // Both objects also have the test object as parent, but that lives through the whole run;
    // deleting them here keeps one test's sockets out of the next.
    void cleanup()
    {
        delete client;
        delete sim;
    }

    void sendsWholeStateInABigEndianFrameOnConnect()
    {
        const QJsonObject first = client->next();
        QCOMPARE(first.value(QStringLiteral("msgType")).toString(), QStringLiteral("controllerState"));
        QCOMPARE(first.value(QStringLiteral("controllerState")).toObject(), sim->state());
        // One payload and an empty buffer show that exactly one frame came, with no stray bytes
        // behind it.
        QCOMPARE(client->payloads.size(), 1);
        QVERIFY(client->bytes.isEmpty());

        // Header of the next frame, checked byte by byte.
        sim->setFilesets(QJsonArray());
        // Storing Undefined in a QJsonObject removes the key, which leaves the empty fileset list
        // as the only state member. The compact JSON is then 62 bytes, 0x3e, with its keys in
        // sorted order. The frame is read straight from `bytes`, because next() would strip the
        // header under test.
        sim->setStateValue(QStringLiteral("connected"), QJsonValue::Undefined);
        sim->pushControllerState();
        const QByteArray payload = R"({"controllerState":{"fileset":[]},"msgType":"controllerState"})";
        QTRY_COMPARE(client->bytes.size(), 4 + 62);
        QCOMPARE(client->bytes, QByteArray::fromHex("0000003e") + payload);

        // A payload over 255 bytes spreads its length over two bytes: 300 is 0x012c.
        client->bytes.clear();
        // The envelope with an empty msgType takes 14 bytes, so 286 letters fill it up to 300.
        // That is 256 + 44, hence 01 and 2c in the last two header bytes.
        const QString padding(300 - QByteArray(R"({"msgType":""})").size(), QLatin1Char('x'));
        sim->sendMessage({{QStringLiteral("msgType"), padding}});
        QTRY_COMPARE(client->bytes.size(), 4 + 300);
        QCOMPARE(client->bytes.left(4), QByteArray::fromHex("0000012c"));
    }

    void readsFramesWhateverTheirCutting()
    {
        client->next();
        const QJsonObject user = question(QStringLiteral("filesetReq"),
                                          {{QStringLiteral("logged_in_user_name"), QStringLiteral("Zoë Ünal")},
                                           {QStringLiteral("has_logged_out"), false},
                                           {QStringLiteral("filesets_to_modify"), QJsonArray()}});
        const QJsonObject verify{{QStringLiteral("msgType"), QStringLiteral("verifyReq")}};
        const QByteArray bytes = RawKioskClient::frame(user) + RawKioskClient::frame(verify) + RawKioskClient::frame(verify);
        // Byte by byte through the first frame (splitting the multi-byte letters),
        // then the other two frames in one write.
        const qsizetype firstEnd = RawKioskClient::frame(user).size();
        // Each write is flushed and followed by a turn of the event loop, so the simulator gets
        // the chance to read a header or a letter that is only partly there. The letters ë and Ü
        // take two bytes each in UTF-8.
        for (qsizetype i = 0; i < firstEnd; ++i) {
            client->write(bytes.mid(i, 1));
            QTest::qWait(0);
        }
        client->write(bytes.mid(firstEnd));

        // The second verifyReq is the last frame written, so once it is in, the earlier ones are
        // too and the counts below are final.
        QVERIFY(sim->waitForReceived(QStringLiteral("verifyReq"), 2));
        QCOMPARE(sim->receivedMessages().size(), 3);
        QCOMPARE(sim->receivedMessages().at(0), user);
        QCOMPARE(sim->loggedInUserName(), QStringLiteral("Zoë Ünal"));
        QCOMPARE(sim->receivedOfType(QStringLiteral("verifyReq")).size(), 2);
        QVERIFY(sim->invalidFrames().isEmpty());
    }

    void skipsUndecodableFramesAndDropsNegativeLengths()
    {
        client->next();
        // "[]" is valid JSON but not an object, and "{nope" is not JSON at all. Both must be
        // counted as invalid without losing the frame boundary, so the third frame is still read
        // and answered on the same connection.
        client->write(RawKioskClient::frame(QByteArray("[]")) + RawKioskClient::frame(QByteArray("{nope"))
                      + RawKioskClient::frame(clientStatusReq(1)));
        QTRY_COMPARE(sim->receivedMessages().size(), 1);
        QCOMPARE(sim->invalidFrames().size(), 2);
        QCOMPARE(client->nextOfType(QStringLiteral("clientStatusResp")).isEmpty(), false);

        QSignalSpy disconnected(sim, &ZpcldSimulator::clientDisconnected);
        // Read as a signed 32-bit number, ffffff00 is -256. The simulator must close the
        // connection instead of waiting for a payload of that length.
        client->write(QByteArray::fromHex("ffffff00") + "{}");
        QVERIFY(client->waitForDisconnect());
        // Waited for separately, because the client's socket closing does not prove that the
        // simulator has already emitted its signal.
        QTRY_COMPARE(disconnected.size(), 1);
        QCOMPARE(sim->clientCount(), 0);
    }

    // Six questions go out before any answer is read, and the answers are then taken in the same
    // order. A swapped order therefore fails as surely as a wrong id. The ids 41 to 45 are all
    // different, so an answer cannot pass for its neighbour.
    void answersCarryTheQuestionsRequestId()
    {
        client->next();
        client->send(httpGet(41, QStringLiteral("get_general_information")));
        client->send(clientStatusReq(42));
        client->send(question(QStringLiteral("getUserNotificationsReq"),
                              {{QStringLiteral("requestId"), 43}, {QStringLiteral("username"), QStringLiteral("anna")}}));
        client->send(httpGet(44, QStringLiteral("get_organization_information")));
        client->send(httpGet(45, QStringLiteral("no_such_kind")));
        client->send({{QStringLiteral("msgType"), QStringLiteral("verifyReq")}});

        const QJsonObject general = client->next().value(QStringLiteral("httpGetResp")).toObject();
        QCOMPARE(general.value(QStringLiteral("requestId")).toInt(), 41);
        QCOMPARE(general.value(QStringLiteral("error")).toString(), QString());
        // The body travels as a string that holds JSON, so it is parsed again before comparing.
        // The blanks around Acme must survive unchanged.
        QCOMPARE(QJsonDocument::fromJson(general.value(QStringLiteral("body")).toString().toUtf8()).object(),
                 (QJsonObject{{QStringLiteral("organization_name"), QStringLiteral(" Acme ")}}));

        const QJsonObject status = client->next().value(QStringLiteral("clientStatusResp")).toObject();
        QCOMPARE(status.value(QStringLiteral("requestId")).toInt(), 42);
        const QJsonObject statusJson =
            QJsonDocument::fromJson(status.value(QStringLiteral("clientStatusJson")).toString().toUtf8()).object();
        // Only the presence of these members is required; their values are left open. The member
        // name is the failure message, which tells which one is absent.
        for (const char *member : {"clientName", "currentStatus", "connectedToServer", "updatesFound", "versionNumber",
                                   "platform", "modelNumber", "isArchived"})
            QVERIFY2(statusJson.contains(QLatin1String(member)), member);

        const QJsonObject notes = client->next().value(QStringLiteral("getUserNotificationsResp")).toObject();
        QCOMPARE(notes.value(QStringLiteral("requestId")).toInt(), 43);
        const QJsonArray list = notes.value(QStringLiteral("notifications")).toArray();
        QCOMPARE(list.size(), 2);
        // The scenario gave this notification as a message object; the kiosk must get it as
        // compact JSON text in jsonMessage.
        QCOMPARE(list.at(0).toObject().value(QStringLiteral("jsonMessage")).toString(), QStringLiteral(R"({"title":"Hi"})"));

        const QJsonObject organisation = client->next().value(QStringLiteral("httpGetResp")).toObject();
        QCOMPARE(organisation.value(QStringLiteral("requestId")).toInt(), 44);
        QCOMPARE(organisation.value(QStringLiteral("error")).toString(), QStringLiteral("server unreachable"));
        // An answer with an error carries no body at all, not even an empty one.
        QVERIFY(!organisation.contains(QStringLiteral("body")));

        // A kind that the scenario does not define still gets an answer with its request id and
        // some error text, so the asking side is not left waiting.
        const QJsonObject unknown = client->next().value(QStringLiteral("httpGetResp")).toObject();
        QCOMPARE(unknown.value(QStringLiteral("requestId")).toInt(), 45);
        QVERIFY(!unknown.value(QStringLiteral("error")).toString().isEmpty());

        // The whole envelope is compared, so a payload or request id added to this answer would
        // fail.
        QCOMPARE(client->next(), (QJsonObject{{QStringLiteral("msgType"), QStringLiteral("verifyResp")}}));
    }

    void policiesDelayWithholdAndFail()
    {
        client->next();
        // Policies are keyed by the kind for HTTP questions and by the message type for others, so
        // two httpGetReq questions can be treated differently in one test.
        sim->setAnswerDelay(QStringLiteral("get_general_information"), 150);
        sim->withholdAnswers(QStringLiteral("clientStatusReq"));
        sim->setAnswerPolicy(QStringLiteral("get_users_to_invite"), SimAnswerPolicy::failWith(QStringLiteral("boom")));
        sim->setAnswerPolicy(QStringLiteral("get_organization_information"), SimAnswerPolicy::wrongId());

        // One write, so that the delayed question cannot be answered before the others arrive.
        client->write(RawKioskClient::frame(httpGet(1, QStringLiteral("get_general_information"))) // delayed
                      + RawKioskClient::frame(clientStatusReq(2))                                  // withheld
                      + RawKioskClient::frame(httpGet(3, QStringLiteral("get_users_to_invite")))   // error
                      + RawKioskClient::frame(httpGet(4, QStringLiteral("get_organization_information")))); // wrong id

        auto idOf = [](const QJsonObject &envelope) {
            return envelope.value(QStringLiteral("httpGetResp")).toObject().value(QStringLiteral("requestId")).toInt();
        };
        // The expected order is 3, 4, 1: the answers without a delay overtake the first question,
        // which is held for 150 ms.
        const QJsonObject failed = client->next();
        QCOMPARE(idOf(failed), 3);
        QCOMPARE(failed.value(QStringLiteral("httpGetResp")).toObject().value(QStringLiteral("error")).toString(),
                 QStringLiteral("boom"));
        // A wrong id is the asked one plus 1000000, so question 4 comes back as 1000004 and cannot
        // match another id used here.
        QCOMPARE(idOf(client->next()), 4 + 1000000);
        QCOMPARE(idOf(client->next()), 1); // the delayed one comes last
        QCOMPARE(client->next(500), QJsonObject()); // the withheld one never comes
        // Shows that the question did arrive, so the silence before comes from the policy and not
        // from a lost frame.
        QCOMPARE(sim->receivedOfType(QStringLiteral("clientStatusReq")).size(), 1);

        // A new policy for the same key replaces the withholding set above. The failed answer
        // consists of the request id and the error alone.
        sim->setAnswerPolicy(QStringLiteral("clientStatusReq"), SimAnswerPolicy::failWith(QStringLiteral("nope")));
        client->send(clientStatusReq(5));
        QCOMPARE(client->next().value(QStringLiteral("clientStatusResp")).toObject(),
                 (QJsonObject{{QStringLiteral("requestId"), 5}, {QStringLiteral("error"), QStringLiteral("nope")}}));

        // A custom answer is sent as given, with the request id added. Here the status text holds
        // an array where the normal answer holds an object.
        const QJsonObject odd{{QStringLiteral("clientStatusJson"), QStringLiteral("[1]")}};
        sim->setAnswerPolicy(QStringLiteral("clientStatusReq"), SimAnswerPolicy::custom(odd));
        client->send(clientStatusReq(6));
        QCOMPARE(client->next().value(QStringLiteral("clientStatusResp")).toObject(),
                 (QJsonObject{{QStringLiteral("requestId"), 6}, {QStringLiteral("clientStatusJson"), QStringLiteral("[1]")}}));
    }

    // Each row names a request, the fileset it is for, the statuses expected in order, and the
    // error text left at the end. Fileset 1002 appears twice because it has its own install steps
    // but shares the general uninstall steps.
    void playsProgressions_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("revisionId");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("finalError");

        QTest::newRow("install") << "installReq" << 1001
                                 << QStringList{"WAITING_FOR_INSTALLATION", "DOWNLOADING", "INSTALLED"} << QString();
        QTest::newRow("install fails") << "installReq" << 1002
                                       << QStringList{"DOWNLOADING", "INSTALL_FAILED"} << "Disk full";
        QTest::newRow("uninstall") << "uninstallReq" << 1002 << QStringList{"UNINSTALLING", "NOT_INSTALLED"} << QString();
        QTest::newRow("reinstall") << "reinstallReq" << 1001 << QStringList{"REINSTALL", "INSTALLED"} << QString();
    }

    void playsProgressions()
    {
        QFETCH(QString, request);
        QFETCH(int, revisionId);
        QFETCH(QStringList, statuses);
        QFETCH(QString, finalError);

        client->next();
        // These steps serve any fileset without its own. The row for 1001 walks through all three,
        // and its last step has no progress, which must remove the 0.5 set by the step before.
        sim->setProgression(QStringLiteral("install"),
                            {step(5, QStringLiteral("WAITING_FOR_INSTALLATION")),
                             step(5, QStringLiteral("DOWNLOADING"), {{QStringLiteral("progress"), 0.5}}),
                             step(5, QStringLiteral("INSTALLED"), {{QStringLiteral("uninstallability"), QStringLiteral("Uninstallable")}})});
        // Takes precedence over the general install steps, for 1002 alone: the row expects two
        // statuses ending in a failure, not the three above.
        sim->setFilesetProgression(1002, QStringLiteral("install"),
                                   {step(5, QStringLiteral("DOWNLOADING"), {{QStringLiteral("progress"), 0.3}}),
                                    step(5, QStringLiteral("INSTALL_FAILED"), {{QStringLiteral("errorMessage"), QStringLiteral("Disk full")}})});
        sim->setProgression(QStringLiteral("uninstall"), {step(5, QStringLiteral("UNINSTALLING")), step(5, QStringLiteral("NOT_INSTALLED"))});
        // The last step has no delay, yet it must still be pushed as a state of its own, or the
        // REINSTALL status would never be seen.
        sim->setProgression(QStringLiteral("reinstall"), {step(5, QStringLiteral("REINSTALL")), step(0, QStringLiteral("INSTALLED"))});
        // Set up before the request goes out, because with steps of 5 ms the signal comes soon
        // after, while the loop below is still waiting.
        QSignalSpy finished(sim, &ZpcldSimulator::progressionFinished);

        client->send(installReq(request, sim->fileset(revisionId)));
        QStringList seen;
        QJsonObject last;
        // Expects one pushed state per step. A skipped or merged step shows up as a wrong or empty
        // entry in `seen`.
        for (int i = 0; i < statuses.size(); ++i) {
            last = client->nextOfType(QStringLiteral("controllerState"));
            seen << statusOf(last, revisionId);
        }
        QCOMPARE(seen, statuses);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), revisionId);
        QVERIFY(!sim->isProgressing(revisionId));
        const QJsonObject record = sim->fileset(revisionId);
        // Rows that succeed expect an empty string, which toString() also gives when the record
        // has no errorMessage.
        QCOMPARE(record.value(QStringLiteral("errorMessage")).toString(), finalError);
        QVERIFY(!record.contains(QStringLiteral("progress"))); // a step without progress clears it
        QCOMPARE(client->next(100), QJsonObject()); // nothing more is pushed
    }

    void ignoresRequestsForUnknownFilesetsAndTakesOthersSilently()
    {
        client->next();
        client->send(installReq(QStringLiteral("installReq"), kioskFileset(4242, QStringLiteral("NOT_INSTALLED"))));
        client->send(question(QStringLiteral("ackUserNotificationReq"),
                              {{QStringLiteral("username"), QStringLiteral("anna")}, {QStringLiteral("messageId"), 7}}));
        // Sent last, so the reboot signal it causes also proves that the two messages before it
        // have been handled. That signal stands for a logged-out user and carries the name.
        client->send(question(QStringLiteral("filesetReq"), {{QStringLiteral("logged_in_user_name"), QStringLiteral("anna")},
                                                             {QStringLiteral("has_logged_out"), true},
                                                             {QStringLiteral("filesets_to_modify"), QJsonArray()}}));
        QSignalSpy reboot(sim, &ZpcldSimulator::rebootRequested);
        QTRY_COMPARE(reboot.size(), 1);
        QCOMPARE(reboot.at(0).at(0).toString(), QStringLiteral("anna"));
        QCOMPARE(sim->notifications().size(), 1); // message 7 acknowledged
        QCOMPARE(sim->notifications().at(0).toObject().value(QStringLiteral("messageId")).toInt(), 8);
        QVERIFY(!sim->isProgressing(4242));
        // None of the three messages may be answered or cause a state push, not even the
        // acknowledgement that removes a notification.
        QCOMPARE(client->next(100), QJsonObject());
    }

    void pushesChangedStateAndDaemonMessages()
    {
        client->next();
        QVERIFY(sim->setFilesetStatus(1001, QStringLiteral("INSTALL_FAILED"), QStringLiteral("Exit code 1603")));
        // An unknown revision is reported by the return value.
        QVERIFY(!sim->setFilesetStatus(9999, QStringLiteral("INSTALLED")));
        // The setters only change the stored state. The next frame read must show all the changes
        // at once, which would fail if a setter pushed by itself.
        sim->setConnected(false);
        sim->setLockedStatus(true);
        sim->setTrackingState(QStringLiteral("Missing"));
        // Taken before the call, so it is a lower bound for the moment the relative deadline is
        // counted from.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        sim->setRebootStatus({{QStringLiteral("shouldReboot"), true},
                              {QStringLiteral("softRebootDeadlineIn"), 600},
                              {QStringLiteral("forcedRebootDeadline"), 1800000000}});
        sim->pushControllerState();

        const QJsonObject state = client->next().value(QStringLiteral("controllerState")).toObject();
        const QJsonObject fileset = state.value(QStringLiteral("fileset")).toArray().at(0).toObject();
        QCOMPARE(fileset.value(QStringLiteral("status")).toString(), QStringLiteral("INSTALL_FAILED"));
        QCOMPARE(fileset.value(QStringLiteral("errorMessage")).toString(), QStringLiteral("Exit code 1603"));
        QCOMPARE(state.value(QStringLiteral("connected")), QJsonValue(false));
        QCOMPARE(state.value(QStringLiteral("lockedStatus")), QJsonValue(true));
        QCOMPARE(state.value(QStringLiteral("trackingState")).toString(), QStringLiteral("Missing"));
        QCOMPARE(state.value(QStringLiteral("shouldReboot")), QJsonValue(true));
        // toString() gives an empty string for a JSON number, so this also checks that the
        // deadline was turned into text.
        QCOMPARE(state.value(QStringLiteral("forcedRebootDeadline")).toString(), QStringLiteral("1800000000"));
        const qint64 soft = state.value(QStringLiteral("softRebootDeadline")).toString().toLongLong();
        // The soft deadline was given as 600 seconds from now and must come out as an absolute
        // time. The extra 60 seconds allow for a slow run.
        QVERIFY(soft >= now + 600 && soft <= now + 660);

        sim->sendNewUserNotifications();
        sim->requestGeoLocation();
        sim->requestTvSession(QStringLiteral("https://tv.example/s/1"));
        QCOMPARE(client->next().value(QStringLiteral("msgType")).toString(), QStringLiteral("newUserNotifications"));
        QCOMPARE(client->next(), (QJsonObject{{QStringLiteral("msgType"), QStringLiteral("geoLocationReq")}}));
        QCOMPARE(client->next(),
                 (QJsonObject{{QStringLiteral("msgType"), QStringLiteral("startTvSessionRequest")},
                              {QStringLiteral("startTvSessionReq"), QJsonObject{{QStringLiteral("url"), QStringLiteral("https://tv.example/s/1")}}}}));

        // From here on the payload keys a message does not use are written as null, where the
        // frames above left them out. Only the slot in use holds an object.
        sim->setWriteEmptySlots(true);
        sim->requestTvSession(QStringLiteral("https://tv.example/s/2"));
        const QJsonObject full = client->next();
        QCOMPARE(full.size(), 12); // "msgType" and the eleven payload keys the kiosk reads
        QCOMPARE(full.value(QStringLiteral("controllerState")), QJsonValue(QJsonValue::Null));
        QVERIFY(full.value(QStringLiteral("startTvSessionReq")).isObject());

        // The null latitude must be kept: QJsonObject treats a null member and a missing one as
        // different.
        const QJsonObject position{{QStringLiteral("error"), 0}, {QStringLiteral("latitude"), QJsonValue::Null}};
        QSignalSpy geo(sim, &ZpcldSimulator::geoLocationReceived);
        client->send(question(QStringLiteral("geoLocationResp"), position));
        QTRY_COMPARE(geo.size(), 1);
        QCOMPARE(sim->lastGeoLocation(), position);
    }

    void sendsRawBytesUnchangedAndSurvivesARestart()
    {
        client->next();
        client->payloads.clear();
        // Three bytes are fewer than a frame header, so any header added by the simulator would
        // show at once. They are cleared afterwards so that they do not shift later frames.
        sim->sendRaw(QByteArray::fromHex("000000"));
        QTRY_COMPARE(client->bytes, QByteArray::fromHex("000000"));
        client->bytes.clear();

        const quint16 port = sim->port();
        // Created after the first client connected, so it counts only the one that comes after the
        // restart.
        QSignalSpy connected(sim, &ZpcldSimulator::clientConnected);
        sim->stop();
        QVERIFY(client->waitForDisconnect());
        QVERIFY(!sim->isListening());
        // Listening again on the remembered port shows that stop() released it and that a kiosk
        // can come back to the same address.
        QVERIFY(sim->listen(port));
        QCOMPARE(sim->port(), port);

        RawKioskClient second;
        QVERIFY(second.connectTo(port));
        QCOMPARE(second.next().value(QStringLiteral("msgType")).toString(), QStringLiteral("controllerState"));
        QCOMPARE(connected.size(), 1);
    }

    void canHoldBackTheFirstState()
    {
        client->next();
        // Set after init() has connected its client, so it affects only the connection made below.
        sim->setPushStateOnConnect(false);
        RawKioskClient quiet;
        // Connects without connectTo(), because the client can count as connected before the
        // simulator has accepted it. Waiting for two clients, this one and that from init(), makes
        // sure the push below reaches both.
        quiet.socket.connectToHost(QStringLiteral("127.0.0.1"), sim->port());
        QVERIFY(sim->waitForClients(2));
        QCOMPARE(quiet.next(200), QJsonObject());
        sim->pushControllerState();
        QCOMPARE(quiet.next().value(QStringLiteral("msgType")).toString(), QStringLiteral("controllerState"));
    }

    // The fileset and icon columns are lower limits, but the number of distinct statuses is exact,
    // so a status added to a scenario file needs a change here.
    void scenarioFilesAreConsistent_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("minimumFilesets");
        QTest::addColumn<int>("distinctStatuses");
        QTest::addColumn<int>("minimumUrlIcons");
        QTest::addColumn<bool>("restartAsked");

        QTest::newRow("demo") << "demo.json" << 40 << 23 << 1 << true; // every daemon status appears
        QTest::newRow("minimal") << "minimal.json" << 3 << 3 << 1 << false;
    }

    void scenarioFilesAreConsistent()
    {
        QFETCH(QString, file);
        QFETCH(int, minimumFilesets);
        QFETCH(int, distinctStatuses);
        QFETCH(int, minimumUrlIcons);
        QFETCH(bool, restartAsked);

        // A separate simulator that never listens; loading a file and reading its contents needs
        // no socket.
        ZpcldSimulator demo;
        QString error;
        QVERIFY2(demo.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/") + file, &error), qPrintable(error));
        const QJsonObject state = demo.state();
        const QJsonArray filesets = demo.filesets();
        QVERIFY(filesets.size() >= minimumFilesets);

        QSet<int> categoryIds;
        const QJsonArray categories = state.value(QStringLiteral("categoryResponse")).toObject().value(QStringLiteral("categories")).toArray();
        for (const QJsonValue &category : categories)
            categoryIds.insert(category.toObject().value(QStringLiteral("id")).toInt());
        // A second pass over the categories, so a child may stand before its parent in the file. A
        // missing parentId reads as 0, which marks a top-level category.
        for (const QJsonValue &category : categories) {
            const int parent = category.toObject().value(QStringLiteral("parentId")).toInt();
            QVERIFY(parent == 0 || categoryIds.contains(parent));
        }

        QSet<QString> statuses;
        int urlIcons = 0;
        for (const QJsonValue &value : filesets) {
            const QJsonObject fileset = value.toObject();
            QVERIFY(fileset.value(QStringLiteral("kioskInfo")).isObject());
            const QJsonObject info = fileset.value(QStringLiteral("kioskInfo")).toObject();
            QVERIFY(categoryIds.contains(info.value(QStringLiteral("categoryId")).toInt()));
            // A fileset may lack a status; it is then left out of the count of distinct ones.
            if (fileset.contains(QStringLiteral("status")))
                statuses.insert(fileset.value(QStringLiteral("status")).toString());
            if (!info.contains(QStringLiteral("iconData")))
                continue;
            // An icon is either an https address, which is only counted, or Base64 data, which
            // must decode to a PNG image.
            const QString icon = info.value(QStringLiteral("iconData")).toString();
            if (icon.startsWith(QStringLiteral("https://"))) {
                ++urlIcons;
                continue;
            }
            // With this option a bad character makes the result false; by default Qt would skip it
            // and hide a damaged icon.
            const auto decoded = QByteArray::fromBase64Encoding(icon.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            QVERIFY(decoded);
            QVERIFY(decoded.decoded.startsWith("\x89PNG\r\n\x1a\n"));
        }
        QVERIFY(urlIcons >= minimumUrlIcons);
        QCOMPARE(statuses.size(), distinctStatuses);
        // The profile's fsId goes to the lookup that the other tests give revision ids, so it must
        // match one of those.
        for (const QJsonValue &profile : state.value(QStringLiteral("profiles")).toArray())
            QVERIFY(!demo.fileset(profile.toObject().value(QStringLiteral("fsId")).toInt()).isEmpty());
        QCOMPARE(demo.rebootStatus().value(QStringLiteral("shouldReboot")).toBool(), restartAsked);
        // Only the first fileset is tried, but it must have steps for all three operations.
        for (const QString &operation : {QStringLiteral("install"), QStringLiteral("uninstall"), QStringLiteral("reinstall")})
            QVERIFY(!demo.progression(filesets.at(0).toObject().value(QStringLiteral("filesetRevisionId")).toInt(), operation).isEmpty());
    }

private:
    // Both are valid only between init() and cleanup(), which run around each data row as well, so
    // nothing carries over from one row to the next.
    ZpcldSimulator *sim = nullptr;
    RawKioskClient *client = nullptr;
};

// Creates a QCoreApplication, which gives the sockets their event loop without needing a display.
// The moc file is included because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestZpcldSimulator)
#include "tst_zpcld_simulator.moc"
