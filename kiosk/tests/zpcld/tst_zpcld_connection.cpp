// The connection loop against the simulated daemon: connect, user name,
// reconnects, fast user switching, dispatch and faults.

#include "diagnostics/logging/loggable_url.h"
#include "link_fixture.h"
#include "support/log_capture.h"
#include "zpcld/frames/zpcld_kiosk_message_writer.h"

#include <QTcpServer>
#include <QTcpSocket>

// Each test builds its own LinkFixture, which joins the client under test to a simulated daemon;
// init() starts the connection loop. Two stages must be kept apart: socketConnected() turns true
// once the socket is up, while waitForZpcldConnection() ends only when a controller state has
// arrived. Where both are used, LogCapture is declared before the fixture and so is destroyed
// after it, still capturing while the link is torn down.
class TestZpcldConnection : public QObject {
    Q_OBJECT

private slots:
    void connectSendsUserNameFirstAndAnnouncesUpdates()
    {
        LogCapture log;
        LinkFixture f;
        f.platform.userName = QStringLiteral("dana");
        f.sim.setState(stateJson({filesetJson(1, "INSTALLED")}));
        // The spy is attached before init(), or the updates announced while connecting would be
        // missed.
        QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());

        const auto received = f.sim.receivedMessages();
        QVERIFY(!received.isEmpty());
        QCOMPARE(received.first().value("msgType").toString(), QStringLiteral("filesetReq"));
        // The whole object is compared, so an extra or missing key inside the request fails the
        // test too.
        QCOMPARE(received.first().value("filesetReq").toObject(),
                 (QJsonObject{{"logged_in_user_name", "dana"}, {"has_logged_out", false}, {"filesets_to_modify", QJsonArray()}}));
        QVERIFY(received.first().contains("httpGetReq")); // all eleven keys
        QVERIFY(f.api->socketConnected());
        QCOMPARE(f.api->connectionStatus(), ConnectionStatus::connected);

        // More updates may follow, so only a lower bound is checked and the order of the first
        // three is pinned: two that come with connecting, then the one for the state.
        QVERIFY(updates.size() >= 3);
        QCOMPARE(updates.at(0).at(0).value<ServerUpdate>(), ServerUpdate::appList);
        QCOMPARE(updates.at(1).at(0).value<ServerUpdate>(), ServerUpdate::userNotifications);
        QCOMPARE(updates.at(2).at(0).value<ServerUpdate>(), ServerUpdate::appList); // the first state
        const QStringList info = log.messages(LogLevel::Info);
        QCOMPARE(info.at(0), QStringLiteral("Connecting to zpcld at localhost:") + QString::number(f.sim.port()));
        QCOMPARE(info.at(1), QStringLiteral("Connected to zpcld"));
        QCOMPARE(f.api->installationStatus(1)->status, FilesetStatus::installed);
        QVERIFY(!f.api->installationStatus(1)->reportStatus);
    }

    void failedConnectRetriesUntilTheDaemonListens()
    {
        LogCapture log;
        LinkFixture f;
        f.sim.stop();
        f.api->init();
        // The text is fixed and does not follow the configured delay: the fixture with a delay of
        // one hour logs the same "3 seconds".
        const QString retry = QStringLiteral("Failed to connect to zpcld, retrying in 3 seconds");
        QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Severe, retry) >= 2, 5000);
        QVERIFY(!f.api->socketConnected());
        QCOMPARE(f.api->connectionStatus(), ConnectionStatus::notConnected);
        // The client's configuration is left alone, so the running loop has to find the daemon
        // again by itself, without a second init().
        QVERIFY(f.sim.restart());
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        test::waitFor(f.api->waitForZpcldConnection());
    }

    void disconnectEndsTheWaitBeforeTheNextConnect()
    {
        LogCapture log;
        LinkFixture f(std::chrono::hours(1));
        f.sim.stop();
        f.api->init();
        // Seeing the failure logged once means that the first attempt is over and the loop has
        // entered its wait, which is the moment the stop has to interrupt.
        QTRY_VERIFY_WITH_TIMEOUT(
            log.count(LogLevel::Severe, "Failed to connect to zpcld, retrying in 3 seconds") == 1, 5000);
        // Waiting out the hour would trip the watchdog.
        test::waitFor(f.api->disconnectFromZpcld(), 5000);
        QVERIFY(!f.api->isLoopRunning());
    }

    void closedConnectionResetsPendingAndReconnects()
    {
        LogCapture log;
        LinkFixture f;
        f.sim.setState(stateJson({filesetJson(7, "NOT_INSTALLED")}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        test::waitFor(f.api->installFileset(7));
        // No new state has come from the daemon: the pending status is the client's own mark, laid
        // over the NOT_INSTALLED that the daemon last reported.
        QCOMPARE(f.api->installationStatus(7)->status, FilesetStatus::pendingInstallation);

        // Both spies start after the first connection, so they count only what the drop brings
        // about.
        QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
        QSignalSpy connects(&f.sim, &ZpcldSimulator::clientConnected);
        f.sim.dropConnection();
        QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Info, "Zpcld socket closed, reconnecting") == 1, 5000);
        // With the connection gone no answer to the request can arrive, so the mark is taken back
        // and the last reported status shows again. Left in place, the fileset would stay pending
        // for ever.
        QCOMPARE(f.api->installationStatus(7)->status, FilesetStatus::notInstalled);
        QVERIFY(!f.api->installationStatus(7)->reportStatus);
        QCOMPARE(updates.first().at(0).value<ServerUpdate>(), ServerUpdate::appList);
        // The last state said connected: the socket is down, not the server.
        QTRY_VERIFY_WITH_TIMEOUT(connects.size() == 1, 5000);
        // The simulator pushes its state to the new connection, which lets the status recover
        // without any call from the test.
        QTRY_VERIFY_WITH_TIMEOUT(f.api->connectionStatus() == ConnectionStatus::connected, 5000);
    }

    void connectionStatusWhileTheSocketIsDown()
    {
        LinkFixture f;
        f.sim.setState(stateJson({}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        f.fastUserSwitch.call("deactivate");
        QTRY_VERIFY_WITH_TIMEOUT(!f.api->isLoopRunning(), 5000);
        // The status depends on what was known before: this run had received a state, so the
        // missing link is named. In failedConnectRetriesUntilTheDaemonListens no state ever came,
        // and the status is plain notConnected.
        QCOMPARE(f.api->connectionStatus(), ConnectionStatus::notConnectedToZPCLD);
    }

    void deactivateThenActivate()
    {
        LogCapture log;
        LinkFixture f;
        f.sim.setState(stateJson({}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());

        f.fastUserSwitch.call("deactivate");
        QTRY_VERIFY_WITH_TIMEOUT(!f.api->isLoopRunning(), 5000);
        // A stop asked for by the user switch logs the close without ", reconnecting"; the longer
        // line belongs to a connection lost while the loop keeps running.
        QCOMPARE(log.count(LogLevel::Info, "Zpcld socket closed"), 1);
        QCOMPARE(log.count(LogLevel::Info, "Zpcld socket closed, reconnecting"), 0);
        QVERIFY(!f.api->socketConnected());
        // The aborted socket is disposed of, not kept until the link goes.
        QTRY_COMPARE_WITH_TIMEOUT(f.api->findChildren<QTcpSocket *>().size(), 0, 5000);

        // Without the automatic push the new connection stays without a state, so the state of the
        // earlier run would be the only thing that could end the wait below, and it must not.
        f.sim.setPushStateOnConnect(false);
        QSignalSpy connects(&f.sim, &ZpcldSimulator::clientConnected);
        f.fastUserSwitch.call("activate");
        QTRY_VERIFY_WITH_TIMEOUT(connects.size() == 1 && f.api->socketConnected(), 5000);
        // A new run: its wait ends only with the next controller state.
        bool stateSeen = false;
        QCoro::connect(f.api->waitForZpcldConnection(), f.api.get(), [&stateSeen] { stateSeen = true; });
        // The pause runs the event loop, giving a wait that wrongly counts as finished the time to
        // report it.
        QTest::qWait(50);
        QVERIFY(!stateSeen);
        f.sim.pushControllerState();
        QTRY_VERIFY_WITH_TIMEOUT(stateSeen, 5000);
    }

    void twoActivatesStartOneLoop()
    {
        LogCapture log;
        LinkFixture f;
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        // The connection made by init() is already up and its log lines are cleared below, so both
        // counts cover the activations alone.
        QSignalSpy connects(&f.sim, &ZpcldSimulator::clientConnected);
        log.clear();
        f.fastUserSwitch.call("activate");
        f.fastUserSwitch.call("activate");
        QTRY_VERIFY_WITH_TIMEOUT(connects.size() >= 1 && f.api->socketConnected(), 5000);
        // A second loop might connect a little later than the first, so the count is taken after a
        // pause and not as soon as one connection is seen.
        QTest::qWait(100);
        QCOMPARE(connects.size(), 1);
        // This also catches a second loop that starts an attempt but never gets as far as a
        // connection.
        QCOMPARE(log.messages(LogLevel::Info).filter("Connecting to zpcld at").size(), 1);
    }

    // On an open but silent connection disconnectFromZpcld() does not break off the read: the loop
    // notices the stop when the next message has come in. This differs from "deactivate", which
    // closes the socket at once, and from a stop during the reconnect wait, which ends that wait
    // early.
    void disconnectWaitsForTheNextMessage()
    {
        LinkFixture f;
        f.sim.setState(stateJson({}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        bool done = false;
        QCoro::connect(f.api->disconnectFromZpcld(), f.api.get(), [&done] { done = true; });
        QTest::qWait(50);
        QVERIFY(!done);
        // The kind of message does not matter; this one carries no state and still lets the loop
        // end.
        f.sim.sendMessage({{"msgType", "verifyResp"}});
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QVERIFY(!f.api->isLoopRunning());
        QVERIFY(!f.api->socketConnected());
    }

    void dispatchTable_data()
    {
        QTest::addColumn<QJsonObject>("envelope");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");

        // A known type that travels in the wrong direction is Severe, while a type the kiosk does
        // not know at all is only a Warning.
        QTest::newRow("kiosk-only type") << QJsonObject{{"msgType", "installReq"}} << int(LogLevel::Severe)
                                         << "Received unexpected message type: MsgType.installReq, ignoring";
        QTest::newRow("verifyResp") << QJsonObject{{"msgType", "verifyResp"}} << int(LogLevel::Finest)
                                    << "Verify request acknowledged by zpcld";
        QTest::newRow("unknown type") << QJsonObject{{"msgType", "somethingNew"}} << int(LogLevel::Warning)
                                      << "Unmapped message type: somethingNew";
        // A state without its payload is dropped at Finest, unlike the other messages without
        // payload, which are Severe.
        QTest::newRow("state without payload") << QJsonObject{{"msgType", "controllerState"}} << int(LogLevel::Finest)
                                               << "Received ControllerState message without state, discarding";
        QTest::newRow("answer without payload") << QJsonObject{{"msgType", "httpGetResp"}} << int(LogLevel::Severe)
                                                << "Received MsgType.httpGetResp without its payload, discarding";
        QTest::newRow("TV session without payload")
            << QJsonObject{{"msgType", "startTvSessionRequest"}} << int(LogLevel::Severe)
            << "Received MsgType.startTvSessionRequest without its payload, discarding";
        // The type is a number where a string belongs, so decoding fails before any dispatch by
        // type can take place.
        QTest::newRow("undecodable envelope") << QJsonObject{{"msgType", 5}} << int(LogLevel::Severe)
                                              << "Failed to decode message from zpcld, discarding it";
        // The envelope is sound here, but the fileset record inside lacks its fields; one bad
        // record discards the whole message.
        QTest::newRow("undecodable record")
            << QJsonObject{{"msgType", "controllerState"}, {"controllerState", QJsonObject{{"fileset", QJsonArray{QJsonObject{}}}}}}
            << int(LogLevel::Severe) << "Failed to decode message from zpcld, discarding it";
    }

    // Each message is handled (or dropped) and the loop goes on: the
    // controller state sent afterwards still arrives.
    void dispatchTable()
    {
        QFETCH(QJsonObject, envelope);
        QFETCH(int, level);
        QFETCH(QString, line);
        LogCapture log;
        LinkFixture f;
        // With the push on connect switched off, the one state of this run is the one sent after
        // the envelope. Messages on one connection arrive in order, so once that state is seen the
        // envelope has been dealt with and the log can be checked without further waiting.
        f.sim.setPushStateOnConnect(false);
        f.sim.setState(stateJson({filesetJson(3, "INSTALLED")}));
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        f.sim.sendMessage(envelope);
        f.sim.pushControllerState();
        test::waitFor(f.api->waitForZpcldConnection());
        QCOMPARE(log.count(LogLevel(level), line), 1);
        QVERIFY(f.api->socketConnected());
        // Id 3 comes only from the pushed state, so finding it alone shows that the row's envelope
        // left nothing behind.
        QCOMPARE(f.api->filesetIds(), QList<qint64>{3});
        if (envelope.value("msgType") == "installReq") {
            QVERIFY(f.sim.receivedOfType("installReq").isEmpty());
        }
    }

    void badFramePayloadIsSkipped()
    {
        LogCapture log;
        LinkFixture f;
        f.sim.setPushStateOnConnect(false);
        f.sim.setState(stateJson({filesetJson(4, "INSTALLED")}));
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        // The frame is well formed and its payload is valid JSON, but an array instead of an
        // object. Since the length is right, the reader knows where the next frame starts and can
        // drop this one without closing the connection.
        f.sim.sendRaw(encodeFrame("[1,2]"));
        f.sim.pushControllerState();
        test::waitFor(f.api->waitForZpcldConnection());
        // The rest of the line describes the parse error, so only its fixed beginning is matched.
        QCOMPARE(log.messages(LogLevel::Severe).filter("Failed to parse message: InvalidMessage: ").size(), 1);
        QVERIFY(f.api->socketConnected());
    }

    // Each whole frame is announced once, before it is handled, with the
    // time its last byte was read; a frame split over two writes counts
    // from the second.
    void frameReceivedCarriesTheLastByteTime()
    {
        LinkFixture f;
        f.sim.setPushStateOnConnect(false);
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        QList<std::chrono::steady_clock::time_point> frames;
        bool handledBefore = true;
        QObject::connect(f.api.get(), &ZpcldServerApi::frameReceived, [&](std::chrono::steady_clock::time_point at) {
            frames.append(at);
            // The flag stays true only if no controller state is stored at the time of the signal;
            // a signal sent after handling would find the new state and clear it.
            handledBefore = handledBefore && !f.api->controllerState();
        });
        const QByteArray frame =
            encodeFrame(R"({"msgType":"controllerState","controllerState":{"fileset":[],"connected":true}})");
        f.sim.sendRaw(frame.first(10));
        // The pause lets the first ten bytes be read on their own; otherwise both writes could
        // arrive as one and the split would go untested.
        QTest::qWait(20);
        QVERIFY(frames.isEmpty());
        // Taken between the two writes, this is later than the arrival of the first part. A time
        // stamp from the frame's first bytes would lie before it and fail the lower bound.
        const auto beforeRest = std::chrono::steady_clock::now();
        f.sim.sendRaw(frame.sliced(10));
        QTRY_COMPARE(frames.size(), 1);
        QVERIFY(frames.first() >= beforeRest);
        QVERIFY(frames.first() <= std::chrono::steady_clock::now());
        QVERIFY(handledBefore);
        QTRY_VERIFY(f.api->controllerState().has_value());
        // Checked again once the state is stored, so that a second announcement made during
        // handling would show.
        QCOMPARE(frames.size(), 1);
    }

    // An unreadable frame header or a frame beyond the limit: logged once,
    // the connection closed and opened again.
    void badFrameClosesAndReconnects_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("logged");
        QTest::newRow("negative length") << QByteArray::fromHex("ffffff00") + "{}"
                                         << QStringLiteral("Unreadable frame from zpcld, closing the connection");
        // The announced length is 64 * 1024 * 1024 + 1 = 67108865, yet only 4096 bytes follow. The
        // refusal therefore has to come from the header alone; a reader that first collected the
        // whole payload would wait for bytes that never arrive.
        QTest::newRow("beyond the limit")
            << frameHeader(64 * 1024 * 1024 + 1) + QByteArray(4096, '{')
            << QStringLiteral("Frame of 67108865 bytes from zpcld exceeds the limit, closing the connection");
    }
    void badFrameClosesAndReconnects()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, logged);
        LogCapture log;
        LinkFixture f;
        f.sim.setPushStateOnConnect(false);
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        // Created after the first connection, so a count of one means exactly one reconnect.
        QSignalSpy connects(&f.sim, &ZpcldSimulator::clientConnected);
        f.sim.sendRaw(bytes);
        QTRY_VERIFY_WITH_TIMEOUT(connects.size() == 1, 5000);
        QCOMPARE(log.count(LogLevel::Severe, logged), 1);
        QCOMPARE(log.count(LogLevel::Info, "Zpcld socket closed, reconnecting"), 1);
    }

    // A peer that accepts and closes at once: three quick attempts, then the
    // reconnect wait (an hour here) before each new one.
    void peerClosingAtOnceMakesTheLoopWait()
    {
        LogCapture log;
        LinkFixture f(std::chrono::hours(1));
        QTcpServer closer;
        QVERIFY(closer.listen(QHostAddress::LocalHost));
        int accepted = 0;
        QObject::connect(&closer, &QTcpServer::newConnection, &closer, [&] {
            // The loop empties the queue of waiting connections, so the count stays right even if
            // several are pending when the signal is handled.
            while (QTcpSocket *peer = closer.nextPendingConnection()) {
                ++accepted;
                peer->close();
                peer->deleteLater();
            }
        });
        // The port has to be set before init(), because the loop reads it when it connects; this
        // client never talks to the simulator.
        f.configuration.configuration.kioskPort = closer.serverPort();
        f.api->init();
        const QString waiting = QStringLiteral("3 connections in a row ended without a message, retrying in 3 seconds");
        // With a delay of one hour, three attempts within five seconds are possible only if the
        // first ones skip the reconnect wait.
        QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Warning, waiting) == 1, 5000);
        QCOMPARE(accepted, 3);
        // Each attempt counts as connected, since the peer did accept it. Success in connecting
        // therefore cannot reset the count of fruitless attempts; the log line ties that count to
        // receiving a message.
        QCOMPARE(log.count(LogLevel::Info, "Connected to zpcld"), 3);
        test::waitFor(f.api->disconnectFromZpcld(), 5000);
        // The stop ends the hour's wait without a last attempt, so the number of accepted
        // connections stays at three.
        QCOMPARE(accepted, 3);
    }

    void resetIsLoggedAsAReadFailure()
    {
        LogCapture log;
        LinkFixture f;
        f.sim.setState(stateJson({}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        QSignalSpy connects(&f.sim, &ZpcldSimulator::clientConnected);
        f.sim.resetConnection();
        QTRY_VERIFY_WITH_TIMEOUT(connects.size() == 1, 5000);
        // The full list is compared, so the reset may cause this one Severe line and no other.
        QCOMPARE(log.messages(LogLevel::Severe), QStringList{QStringLiteral("Failed to read message from zpcld")});
        QVERIFY(log.containsText(QStringLiteral("Connection reset by peer")));
        // A plain close is no failure.
        log.clear();
        // The simulator needs a client again before it can close one, and the reset has just taken
        // the previous one away.
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        f.sim.closeConnection();
        QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Info, "Zpcld socket closed, reconnecting") == 1, 5000);
        QVERIFY(log.messages(LogLevel::Severe).isEmpty());
    }

    // The gate and the connection wait of a run that a user switch replaces
    // end as cancelled instead of waiting for ever.
    void waitsOfAReplacedRunEnd()
    {
        LinkFixture f;
        f.sim.setPushStateOnConnect(false);
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        // No state has arrived, so this read is held at the gate. Both waits are kept as objects
        // that store their outcome, because their errors are examined only after the switch.
        const OneShot<QList<FilesetModel>> read = toOneShot(f.api->getFilesetsList(nullptr));
        const Completion connection = toCompletion(f.api->waitForZpcldConnection());
        // The state is made ready before the switch, so the new run receives one as soon as it
        // connects. The old waits must still end as cancelled and not be answered by the state of
        // another run.
        f.sim.setState(stateJson({filesetJson(5, "INSTALLED")}));
        f.sim.setPushStateOnConnect(true);
        f.fastUserSwitch.call("deactivate");
        f.fastUserSwitch.call("activate");
        QTRY_VERIFY_WITH_TIMEOUT(read.isCompleted() && connection.isCompleted(), 5000);
        for (const std::exception_ptr &error : {read.error(), connection.error()}) {
            // An exception_ptr does not reveal its type, so each error is thrown again to check
            // its class.
            QVERIFY_THROWS_EXCEPTION(ServerApiCancelledException, std::rethrow_exception(error));
        }
        // The new run has a gate of its own.
        QCOMPARE(test::waitFor(f.api->getFilesetsList(nullptr)).size(), 1);
    }

    // Three undecodable states in a row fail the catalogue reads (the first
    // two only drop their message); a readable state ends that.
    void undecodableStatesFailTheReads()
    {
        LogCapture log;
        LinkFixture f;
        f.sim.setState(stateJson({filesetJson(1, "INSTALLED")}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        // "fileset" holds a string where a list belongs, so the state cannot be decoded although
        // the envelope is valid.
        const QJsonObject bad{{"msgType", "controllerState"}, {"controllerState", QJsonObject{{"fileset", "none"}}}};
        QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
        for (int i = 1; i <= 2; ++i) {
            f.sim.sendMessage(bad);
            // Waiting for the i-th log line makes sure that the bad message has been handled
            // before the read is tried. An empty result from failureOf() means success: the last
            // good state still answers.
            QTRY_COMPARE(log.count(LogLevel::Severe, "Failed to decode message from zpcld, discarding it"), i);
            QCOMPARE(failureOf(f.api->getFilesetsList(nullptr)), QString());
        }
        QVERIFY(updates.isEmpty());
        f.sim.sendMessage(bad);
        // The third failure is announced just once, as a change of the app list, so that whoever
        // shows the list reads again and meets the error.
        QTRY_COMPARE(updates.size(), 1);
        QCOMPARE(updates.first().at(0).value<ServerUpdate>(), ServerUpdate::appList);
        QCOMPARE(failureOf(f.api->getFilesetsList(nullptr)), QStringLiteral("ServerApiException"));
        QCOMPARE(failureOf(f.api->getFilesetDetails(1, nullptr)), QStringLiteral("ServerApiException"));
        f.sim.pushControllerState();
        // One readable state is enough to end the failure, and it brings the second update.
        QTRY_COMPARE(updates.size(), 2);
        QCOMPARE(failureOf(f.api->getFilesetsList(nullptr)), QString());
    }

    // Before any readable state the gate waits; the third undecodable state
    // ends that wait with the failure.
    void undecodableStatesEndAWaitingRead()
    {
        LinkFixture f;
        f.sim.setPushStateOnConnect(false);
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        // The read is started before the bad states are sent, so it is already waiting when the
        // third one arrives; a later read would only meet a failure that is already known.
        const OneShot<QList<FilesetModel>> read = toOneShot(f.api->getFilesetsList(nullptr));
        for (int i = 0; i < 3; ++i) {
            f.sim.sendMessage({{"msgType", "controllerState"}, {"controllerState", QJsonObject{{"profiles", 1}}}});
        }
        QTRY_VERIFY_WITH_TIMEOUT(read.isCompleted(), 5000);
        QVERIFY_THROWS_EXCEPTION(ServerApiException, std::rethrow_exception(read.error()));
    }

    void tvSessionOpensOnlyAllowedAddresses_data()
    {
        QTest::addColumn<QString>("allowedSchemes");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "" << "https://support.example.test/session/42" << true;
        QTest::newRow("phone with spaces") << "" << "tel:+49 40 5550 1234" << true;
        QTest::newRow("mail") << "" << "mailto:it-support@example.test" << true;
        // Three slashes leave the host empty, and a web address without a host is refused even
        // though its scheme is allowed.
        QTest::newRow("web without host") << "" << "https:///session/42" << false;
        QTest::newRow("file") << "" << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "" << "ms-settings:network" << false;
        QTest::newRow("javascript") << "" << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << "" << false;
        // The setting is a comma-separated list, and the blank after the comma is not part of the
        // entry: "remote-help, tvsession" allows tvsession.
        QTest::newRow("allowed scheme") << "remote-help, tvsession" << "tvsession://connect/42" << true;
        // Case and surrounding blanks are ignored on both sides. The address has no "//" and no
        // host, which is demanded of web addresses but not of an allowed custom scheme.
        QTest::newRow("allowed scheme, other case") << " TVSession " << "TvSession:connect?id=42" << true;
        QTest::newRow("scheme not allowed") << "tvsession" << "ms-settings:network" << false;
        // From here on the setting names the very scheme that is tried and the address is still
        // refused: file, javascript, data and vbscript cannot be unlocked by configuration.
        QTest::newRow("file whatever the setting") << "file,javascript,data,vbscript" << "file:///etc/passwd" << false;
        QTest::newRow("javascript whatever the setting") << "file,javascript,data,vbscript" << "javascript:alert(1)" << false;
        QTest::newRow("data whatever the setting") << "data" << "data:text/html,<b>x</b>" << false;
        QTest::newRow("vbscript whatever the setting") << "VBScript" << "vbscript:msgbox(1)" << false;
    }

    void tvSessionOpensOnlyAllowedAddresses()
    {
        QFETCH(QString, allowedSchemes);
        QFETCH(QString, url);
        QFETCH(bool, opened);
        LogCapture log;
        LinkFixture f;
        f.configuration.configuration.allowedUrlSchemes = allowedSchemes;
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        f.sim.requestTvSession(url);
        // The request is logged whether or not it is then opened, and through loggableUrl(), so a
        // refused address leaves a trace as well.
        QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Info, "Launching TV session request " + loggableUrl(url)) == 1, 5000);
        // A row ends either with an opened address or with a Severe line, so the wait accepts
        // both; the checks below decide which one was right.
        QTRY_VERIFY_WITH_TIMEOUT(!f.urlOpener.opened.isEmpty() || !log.messages(LogLevel::Severe).isEmpty(), 5000);
        QCOMPARE(f.urlOpener.opened, opened ? QStringList{url} : QStringList{});
        QCOMPARE(log.messages(LogLevel::Severe).filter("Could not open TV session: ").size(), opened ? 0 : 1);
    }

    void tvSessionTokenNeverReachesTheLog()
    {
        LogCapture log;
        LinkFixture f;
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        f.sim.requestTvSession("https://support.example.test/s/42?token=Tv-secret-7");
        // This token is a bare query without a key, so hiding only the values of known parameters
        // would let it through. The address is also refused, which puts the error line to the
        // test.
        f.sim.requestTvSession("file:///etc/passwd?Tv-secret-8");
        QTRY_COMPARE_WITH_TIMEOUT(f.urlOpener.opened.size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(log.messages(LogLevel::Severe).filter("Could not open TV session: ").size(), 1, 5000);
        QCOMPARE(log.count(LogLevel::Info, "Launching TV session request https://support.example.test/s/42"), 1);
        // Only the log loses the query: the opener needs the complete address, token included, to
        // join the session.
        QCOMPARE(f.urlOpener.opened.first(), QStringLiteral("https://support.example.test/s/42?token=Tv-secret-7"));
        QVERIFY(!log.containsText("Tv-secret"));
    }

    void sharedSecretNeverReachesTheLog()
    {
        LogCapture log;
        LinkFixture f;
        QJsonObject state = stateJson({filesetJson(1, "INSTALLED")});
        // The secret sits in two separate sections, so removing it from just one of them would
        // fail the test.
        state.insert("mdmSettings", QJsonObject{{"host", "mdm.test"}, {"sharedSecret", "Zq9-very-secret"}});
        state.insert("inventorySettings", QJsonObject{{"sharedSecret", "Inv-other-secret"}});
        f.sim.setState(state);
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        QVERIFY(log.messages(LogLevel::Finest).filter("Received ControllerState: ").size() == 1);
        // The host from the same section is still logged, so the secret is absent because it was
        // taken out and not because the settings were never written.
        QVERIFY(log.messages(LogLevel::Finest).filter("Received ControllerState: ").first().contains("mdm.test"));
        QVERIFY(!log.containsText("Zq9-very-secret"));
        QVERIFY(!log.containsText("Inv-other-secret"));
        // Even the key is gone: the field is removed, not masked.
        QVERIFY(!log.containsText("sharedSecret"));
    }

    // A request whose write fails is logged, fails for its caller and leaves
    // no card waiting: the connection was reset before the kiosk read it.
    void writeFailureLeavesNoPendingAction()
    {
        LogCapture log;
        LinkFixture f;
        f.sim.setState(stateJson({filesetJson(7, "NOT_INSTALLED")}));
        f.api->init();
        test::waitFor(f.api->waitForZpcldConnection());
        f.sim.clearReceived();

        f.sim.resetConnection();
        // Nothing runs the event loop between the reset and this call, so the client still takes
        // itself for connected. The failure therefore shows up in the write and not in the check
        // made before sending.
        QCOMPARE(failureOf(f.api->installFileset(7)), QStringLiteral("ServerApiException"));
        QCOMPARE(log.count(LogLevel::Severe, "Failed to write message to zpcld"), 1);
        QCOMPARE(f.api->installationStatus(7)->status, FilesetStatus::notInstalled);
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        // Time for a request that was wrongly kept to be sent again on the new connection; the
        // checks below find neither a pending mark nor an installReq.
        QTest::qWait(50);
        QCOMPARE(f.api->installationStatus(7)->status, FilesetStatus::notInstalled);
        QVERIFY(f.sim.receivedOfType("installReq").isEmpty());
    }

    // Stopping while the daemon's address is still being looked up ends
    // the loop; the address that comes later is not connected to.
    void stopDuringAConnectConnectsNowhere()
    {
        // The look-up stays open until the test completes it, which holds the loop between its
        // start and the connect. It and the counter are declared before the fixture because the
        // callback refers to both, so they have to outlive the client.
        OneShot<QHostInfo> lookup;
        int lookups = 0;
        LinkFixture f(LinkFixture::reconnectDelay, {}, [&](ZpcldServerApiSettings &settings) {
            settings.lookUpHost = [&](const QString &, QObject *) {
                ++lookups;
                return lookup;
            };
        });
        QSignalSpy connects(&f.sim, &ZpcldSimulator::clientConnected);
        f.api->init();
        // The stop below has to fall inside the look-up, so the test first waits until the loop
        // has asked for the address.
        QTRY_COMPARE(lookups, 1);
        bool stopped = false;
        QCoro::connect(f.api->disconnectFromZpcld(), f.api.get(), [&stopped] { stopped = true; });
        QHostInfo found;
        found.setAddresses({QHostAddress::LocalHost});
        // The answer is a valid address at which the simulator is listening, so only a check for
        // the stop after the look-up keeps the loop from connecting.
        lookup.complete(found);
        QTRY_VERIFY_WITH_TIMEOUT(stopped, 5000);
        QVERIFY(!f.api->isLoopRunning());
        QTest::qWait(100);
        QCOMPARE(connects.size(), 0);
        // A count of one also rules out that the loop went round again and asked for the address a
        // second time.
        QCOMPARE(lookups, 1);
        QVERIFY(!f.api->socketConnected());
    }

    // Without the user's name the kiosk says nothing to the daemon.
    void userNameThatCannotBeReadSendsNothing()
    {
        LogCapture log;
        LinkFixture f;
        f.platform.fails = true;
        f.sim.setState(stateJson({}));
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(log.count(LogLevel::Severe, "Could not get the logged-in user name"), 1, 5000);
        // The failure is already logged; the pause gives a message sent in spite of it the time to
        // arrive.
        QTest::qWait(50);
        QVERIFY(f.sim.receivedMessages().isEmpty());
    }

    // The program runs with the link's own waits: a connect is retried
    // after 3 seconds and a question is given up after 10.
    void programWaits()
    {
        // Built from the defaults, because the fixture passes a reconnect delay of its own and so
        // would not show a change to these values.
        const ZpcldServerApiSettings programSettings;
        QCOMPARE(programSettings.reconnectDelay, std::chrono::milliseconds(3000));
        QCOMPARE(programSettings.requestTimeout, std::chrono::milliseconds(10000));
        QCOMPARE(programSettings.host, QStringLiteral("localhost"));
    }

    void sendingWhileDisconnected()
    {
        LogCapture log;
        LinkFixture f;
        // init() is never called, so there is no connection. The call still completes, and the
        // lost message shows only in the log, unlike installFileset(), which fails for its caller
        // when the write goes wrong.
        test::waitFor(f.api->verifyDevice());
        QCOMPARE(log.count(LogLevel::Severe, "Cannot send message to zpcld as it is not connected"), 1);
    }

    void configurationChangeAppliesAtTheNextConnect()
    {
        LinkFixture f;
        ZpcldSimulator other;
        QVERIFY(other.listen(0));
        f.api->init();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->socketConnected(), 5000);
        // A copy of the current configuration, so that the port is the only thing that changes.
        ZpcldAppConfiguration next = f.configuration.configuration;
        next.kioskPort = other.port();
        f.configuration.change(next);
        // The change leaves the open connection alone; the new port is used once that connection
        // is lost and the loop connects again.
        QVERIFY(f.api->socketConnected());
        QSignalSpy otherConnects(&other, &ZpcldSimulator::clientConnected);
        f.sim.dropConnection();
        QTRY_VERIFY_WITH_TIMEOUT(otherConnects.size() == 1, 5000);
    }
};

QTEST_GUILESS_MAIN(TestZpcldConnection)
#include "tst_zpcld_connection.moc"
