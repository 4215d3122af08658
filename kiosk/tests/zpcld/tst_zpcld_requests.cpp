// Questions and answers, the catalogue gate and the operations of the
// screens, against the simulated daemon.

#include "link_fixture.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// The body travels as a string of JSON inside the JSON envelope, so it is serialized here first
// and must be parsed a second time by the receiver. An empty error stands for success.
QJsonObject httpAnswer(qint64 id, const QJsonObject &body, const QString &error = {})
{
    return {{"msgType", "httpGetResp"},
            {"httpGetResp",
             QJsonObject{{"requestId", id},
                         {"error", error},
                         {"body", QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact))}}}};
}

// The payload sits under a key named like the message type, so this works for each kind of
// envelope: {"msgType": "httpGetReq", "httpGetReq": {"requestId": 5}} gives 5. Without an id it
// gives 0.
qint64 requestIdOf(const QJsonObject &envelope)
{
    const QString type = envelope.value("msgType").toString();
    return envelope.value(type).toObject().value("requestId").toInteger();
}

// The state is set before init(), so that the first one the link receives is already the one under
// test.
void connectWithState(LinkFixture &f, const QJsonObject &state)
{
    f.sim.setState(state);
    f.api->init();
    test::waitFor(f.api->waitForZpcldConnection());
}

// A complete answer, which desktopInformation() reads back and
// desktopInformationWithABadClientStatus() spoils by taking one key out. The version is packed one
// part per byte from the top: 15, 2 and 3 are shown as "15.2.3", the lowest byte 7 is not shown,
// and the revision follows as "(Rev. 77)".
QJsonObject clientStatus()
{
    return {{"clientName", "PC-17"},
            {"currentStatus", "Idle"},
            {"connectedToServer", true},
            {"updatesFound", false},
            {"versionNumber", (15 << 24) | (2 << 16) | (3 << 8) | 7},
            {"revision", 77},
            {"platform", "Windows"},
            {"modelNumber", 4},
            {"isArchived", false},
            {"lastSuccessfulConnection", 1700000000}};
}

} // namespace

class TestZpcldRequests : public QObject {
    Q_OBJECT

private slots:
    void answersAreMatchedByIdInAnyOrder()
    {
        LinkFixture f;
        connectWithState(f, stateJson({}));
        f.sim.withholdAnswers("get_general_information");
        // Both questions must be open at the same time, so neither is awaited before the other is
        // sent; the simulator holds back its own answers to leave the order to the test.
        const auto first = toOneShot(f.api->getGeneralInformation(nullptr));
        const auto second = toOneShot(f.api->getGeneralInformation(nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(f.sim.receivedOfType("httpGetReq").size() == 2, 5000);
        const auto questions = f.sim.receivedOfType("httpGetReq");
        const qint64 firstId = requestIdOf(questions[0]);
        const qint64 secondId = requestIdOf(questions[1]);
        QVERIFY(firstId != secondId);
        // The second question is answered first. Were answers handed out in order of arrival, the
        // two names would be swapped below. The spaces around the name also show that it is
        // trimmed.
        f.sim.sendMessage(httpAnswer(secondId, {{"organization_name", "  Second  "}}));
        f.sim.sendMessage(httpAnswer(firstId, {{"organization_name", "First"}}));
        QCOMPARE(test::waitFor(first).organizationName, QStringLiteral("First"));
        QCOMPARE(test::waitFor(second).organizationName, QStringLiteral("Second"));
    }

    void timeoutThenLateAnswerIsDropped()
    {
        LogCapture log;
        LinkFixture f;
        connectWithState(f, stateJson({}));
        f.sim.withholdAnswers("get_organization_information");
        // Waits until the time-out has passed, after which the question is no longer pending and
        // its id matches nothing.
        QCOMPARE(failureOf(f.api->getOrganizationInformation()), QStringLiteral("ServerApiTimeoutException"));
        const qint64 id = requestIdOf(f.sim.receivedOfType("httpGetReq").last());
        f.sim.sendMessage(httpAnswer(id, {}));
        QTRY_VERIFY_WITH_TIMEOUT(
            log.count(LogLevel::Severe, "Received httpGetResponse without a pending request, discarding") == 1, 5000);
        // A late answer costs one log line, not the connection.
        QVERIFY(f.api->socketConnected());
    }

    void lateAnswersOfEachKindAreLogged_data()
    {
        QTest::addColumn<QJsonObject>("envelope");
        QTest::addColumn<QString>("line");
        // The test asks no question at all, so whatever id the envelope carries has no one waiting
        // for it.
        QTest::newRow("client status")
            << QJsonObject{{"msgType", "clientStatusResp"}, {"clientStatusResp", QJsonObject{{"requestId", 999999}, {"clientStatusJson", "{}"}}}}
            << "Received clientStatusResponse without a pending request, discarding";
        QTest::newRow("notifications")
            << QJsonObject{{"msgType", "getUserNotificationsResp"}, {"getUserNotificationsResp", QJsonObject{{"requestId", 999999}}}}
            << "Received getUserNotificationsResponse without a pending request, discarding";
    }

    void lateAnswersOfEachKindAreLogged()
    {
        QFETCH(QJsonObject, envelope);
        QFETCH(QString, line);
        LogCapture log;
        LinkFixture f;
        connectWithState(f, stateJson({}));
        f.sim.sendMessage(envelope);
        QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Severe, line) == 1, 5000);
    }

    void questionWhileNotConnectedTimesOut()
    {
        LinkFixture f;
        // init() was not called, so there is no link. The question does not fail at once for that
        // reason: it waits out its time like one that got no answer.
        QCOMPARE(failureOf(f.api->getUserNotifications("dana")), QStringLiteral("ServerApiTimeoutException"));
    }

    void cancellingEndsTheWaitAtOnce()
    {
        LinkFixture f;
        connectWithState(f, stateJson({}));
        f.sim.withholdAnswers("get_users_to_invite");
        const CancelTokenPtr token = f.api->newCancelToken();
        const auto invites = toOneShot(f.api->getVppInvites(token));
        // The question has to be on its way before the cancel, otherwise this would test the case
        // of the already cancelled token further down.
        QTRY_VERIFY_WITH_TIMEOUT(f.sim.receivedOfType("httpGetReq").size() == 1, 5000);
        token->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(invites.isCompleted(), 100); // well before the time-out
        QVERIFY(invites.hasError());
        QCOMPARE(failureOf(test::toTask(invites)), QStringLiteral("ServerApiCancelledException"));

        // A cancelled token sends nothing.
        QCOMPARE(failureOf(f.api->getVppInvites(token)), QStringLiteral("ServerApiCancelledException"));
        // Still the one request from before the cancel.
        QCOMPARE(f.sim.receivedOfType("httpGetReq").size(), 1);
    }

    void cancellingTheGateBeforeAnyState()
    {
        LinkFixture f;
        // Connected but without any state, the catalogue is unknown, and reading it has to wait at
        // the gate rather than return an empty list.
        f.sim.setPushStateOnConnect(false);
        f.api->init();
        const CancelTokenPtr token = f.api->newCancelToken();
        const auto list = toOneShot(f.api->getFilesetsList(token));
        // Gives a read that wrongly passes the gate the time to complete, so that the next check
        // means something.
        QTest::qWait(20);
        QVERIFY(!list.isCompleted());
        token->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(list.isCompleted(), 1000);
        QCOMPARE(failureOf(test::toTask(list)), QStringLiteral("ServerApiCancelledException"));
    }

    void relayedAnswers_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("failure");
        QTest::newRow("error text") << "server unreachable" << "ServerApiException: Request failed with: server unreachable";
        // No failure is expected here: a success without a body gives an empty model.
        QTest::newRow("success, no body") << "" << "";
    }

    void relayedAnswers()
    {
        QFETCH(QString, error);
        QFETCH(QString, failure);
        LinkFixture f;
        connectWithState(f, stateJson({}));
        f.sim.withholdAnswers("get_general_information");
        const auto answer = toOneShot(f.api->getGeneralInformation(nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(f.sim.receivedOfType("httpGetReq").size() == 1, 5000);
        const qint64 id = requestIdOf(f.sim.receivedOfType("httpGetReq").first());
        // Built by hand because httpAnswer() would add a body, and the second row needs an answer
        // with none.
        f.sim.sendMessage({{"msgType", "httpGetResp"}, {"httpGetResp", QJsonObject{{"requestId", id}, {"error", error}}}});
        try {
            const InformationScreenModel model = test::waitFor(answer);
            // Reached in the error row, this fails because a failure was expected; the catch
            // branch fails in the same way for the row that expects none.
            QVERIFY(failure.isEmpty());
            QVERIFY(model.isEmpty());
        } catch (const ServerApiException &e) {
            QCOMPARE(e.text(), failure);
        }
        const auto kinds = f.sim.receivedOfType("httpGetReq").first().value("httpGetReq").toObject().value("kind");
        QCOMPARE(kinds.toString(), QStringLiteral("get_general_information"));
    }

    void gate_data()
    {
        QTest::addColumn<QJsonObject>("flags");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("locked");
        QTest::newRow("locked") << QJsonObject{{"lockedStatus", true}} << "ServerApiDeviceLockedException" << true;
        QTest::newRow("missing") << QJsonObject{{"trackingState", "Missing"}} << "ServerApiDeviceMissingException" << false;
        // A lock counts only while the device is both enrolled and connected. This row and the
        // next take away one of the two, and the catalogue opens although lockedStatus is true.
        QTest::newRow("locked but not enrolled") << QJsonObject{{"lockedStatus", true}, {"enrolled", false}} << "" << false;
        QTest::newRow("locked but not connected") << QJsonObject{{"lockedStatus", true}, {"connected", false}} << "" << false;
        QTest::newRow("tracked") << QJsonObject{{"trackingState", "Tracked"}} << "" << false;
    }

    void gate()
    {
        QFETCH(QJsonObject, flags);
        QFETCH(QString, failure);
        QFETCH(bool, locked);
        LinkFixture f;
        QJsonObject state = stateJson({filesetJson(1, "INSTALLED")});
        // The row's flags replace the values that stateJson() has put in, so a row names only what
        // differs from an ordinary state.
        for (auto it = flags.begin(); it != flags.end(); ++it) {
            state.insert(it.key(), it.value());
        }
        connectWithState(f, state);
        // failureOf() gives an empty string when the call succeeds, so one column serves the open
        // and the closed gate. The four calls show that they all go through the same gate.
        QCOMPARE(failureOf(f.api->getFilesetsList(nullptr)), failure);
        QCOMPARE(failureOf(f.api->getCategories()), failure);
        QCOMPARE(failureOf(f.api->getFilesetDetails(1, nullptr)), failure);
        QCOMPARE(failureOf(f.api->getRebootStatus()), failure);
        // Checked after the reads, because the flag can change during one, as the next test shows.
        // A missing device does not count as locked here, though its exception is a kind of the
        // locked one.
        QCOMPARE(f.api->deviceLockedState()->locked, locked);
        if (failure == "ServerApiDeviceMissingException") {
            try {
                test::waitFor(f.api->getCategories());
                QFAIL("no failure");
            } catch (const ServerApiDeviceLockedException &) {
                // the missing kind is a locked kind
            }
        }
    }

    void unlockingClearsTheLockedFlagAtTheNextRead()
    {
        LinkFixture f;
        QJsonObject state = stateJson({});
        state.insert("lockedStatus", true);
        connectWithState(f, state);
        QCOMPARE(failureOf(f.api->getCategories()), QStringLiteral("ServerApiDeviceLockedException"));
        QVERIFY(f.api->deviceLockedState()->locked);
        f.sim.setLockedStatus(false);
        // The spy has to exist before the push, or the update could slip by unseen.
        QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
        f.sim.pushControllerState();
        QTRY_VERIFY_WITH_TIMEOUT(!updates.isEmpty(), 5000);
        // The new state has arrived, yet the flag is still set: it is the read on the next line
        // that lets the gate see the unlock and clears it.
        QVERIFY(f.api->deviceLockedState()->locked);
        QCOMPARE(failureOf(f.api->getCategories()), QString());
        QVERIFY(!f.api->deviceLockedState()->locked);
    }

    void catalogueReads()
    {
        LinkFixture f;
        // Three filesets whose types come from three different places: the book from filesetType
        // in its kioskInfo, the profile from the separate list of profiles, and the update from
        // its own flag.
        QJsonObject book = filesetJson(2, "NOT_INSTALLED", "A book");
        book.insert("kioskInfo", QJsonObject{{"title", "A book"}, {"filesetType", "TypeAppStoreBook"}, {"categoryId", 5},
                                             {"iconData", "aGVsbG8="}, {"releaseDate", "2024-05-01T10:00:00Z"},
                                             {"size", QJsonObject{{"value", 100}, {"displayValue", "100 B"}}}});
        QJsonObject profile = filesetJson(3, "INSTALLED", "A profile");
        QJsonObject update = filesetJson(4, "INSTALLED", "An update");
        update.insert("update", true);
        QJsonObject state = stateJson({book, profile, update});
        // Nothing in fileset 3 itself says that it is a profile. The list read looks its id up
        // here; the details read does not, and therefore reports an app below.
        state.insert("profiles", QJsonArray{QJsonObject{{"fsId", 3}}});
        // The two categories differ in their parent: an explicit 0 is read as no parent, while a
        // missing parentId becomes -1.
        state.insert("categoryResponse", QJsonObject{{"categories", QJsonArray{QJsonObject{{"id", 5}, {"parentId", 0}, {"name", "Reading"}},
                                                                                  QJsonObject{{"id", 6}, {"name", "Sub"}}}}});
        connectWithState(f, state);

        const QList<FilesetModel> list = test::waitFor(f.api->getFilesetsList(nullptr));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].type, FilesetType::book);
        QVERIFY(list[0].isVpp);
        QCOMPARE(list[0].categoryName, std::optional(QStringLiteral("Reading")));
        QVERIFY(list[0].iconText);
        // The icon stays the text that was received; it is not decoded on the way.
        QCOMPARE(list[0].iconText->bytes(), QByteArray("aGVsbG8="));
        QVERIFY(list[0].iconIsImageData);
        QCOMPARE(list[1].type, FilesetType::profile);
        QVERIFY(!list[1].isVpp);
        QCOMPARE(list[2].type, FilesetType::update);
        // Pointers are compared: the list and installationStatus() give the same object, so a
        // later change of status also shows in models handed out earlier.
        QCOMPARE(list[0].installationStatus, f.api->installationStatus(2)); // shared

        const FilesetDetailsModel details = test::waitFor(f.api->getFilesetDetails(3, nullptr));
        QCOMPARE(details.type, FilesetType::app); // a profile only through the list of profiles
        const FilesetDetailsModel bookDetails = test::waitFor(f.api->getFilesetDetails(2, nullptr));
        QCOMPARE(bookDetails.size, std::optional(QStringLiteral("100 B")));
        // Compared in UTC, so that the result does not depend on the time zone of the machine.
        QCOMPARE(bookDetails.releaseDate->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(failureOf(f.api->getFilesetDetails(99, nullptr)), QStringLiteral("ServerApiNotFoundException"));

        const QList<FilesetCategoryModel> categories = test::waitFor(f.api->getCategories());
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories[0].parentId, std::nullopt);
        QCOMPARE(categories[1].parentId, std::optional<qint64>(-1));
    }

    void installFlowThroughTheDaemon()
    {
        LinkFixture f;
        connectWithState(f, stateJson({filesetJson(8, "NOT_INSTALLED")}));
        // The simulator plays these steps after the install request arrives, 5 ms apart, so the
        // test can watch the status run from waiting to installed.
        f.sim.setFilesetProgression(8, "install",
                                    QJsonArray{QJsonObject{{"delayMs", 5}, {"status", "WAITING_FOR_INSTALLATION"}},
                                               QJsonObject{{"delayMs", 5}, {"status", "DOWNLOADING"}},
                                               QJsonObject{{"delayMs", 5}, {"status", "INSTALLED"}}});
        test::waitFor(f.api->installFileset(8));
        const auto status = f.api->installationStatus(8);
        // The status is already pending when installFileset() returns. The status from before is
        // kept beside it, together with the time at which the wait began.
        QCOMPARE(status->status, FilesetStatus::pendingInstallation);
        QCOMPARE(status->previousStatus, std::optional(FilesetStatus::notInstalled));
        QVERIFY(status->pendingSince);
        // Read twice on purpose: reading the catalogue must not take the pending status back.
        QCOMPARE(test::waitFor(f.api->getFilesetsList(nullptr)).first().status(), FilesetStatus::pendingInstallation);
        QCOMPARE(test::waitFor(f.api->getFilesetsList(nullptr)).first().status(), FilesetStatus::pendingInstallation);

        const QJsonObject sent = f.sim.receivedOfType("installReq").first().value("installReq").toObject();
        QCOMPARE(sent.value("filesets").toArray().size(), 1);
        QCOMPARE(sent.value("filesets").toArray().first().toObject().value("installability").toString(), QStringLiteral("Installable"));

        // The object fetched before is watched, not fetched anew: the states pushed by the daemon
        // change it in place.
        QTRY_VERIFY_WITH_TIMEOUT(status->status == FilesetStatus::installed, 5000);
        // Reaching the end of a pending install raises this flag, and it stays up until someone
        // clears it.
        QVERIFY(status->reportStatus);
        status->clearReportStatus();
        QVERIFY(!status->reportStatus);
    }

    void requestsForUnknownFilesets_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("install") << 0;
        QTest::newRow("uninstall") << 1;
        QTest::newRow("reinstall") << 2;
    }

    void requestsForUnknownFilesets()
    {
        QFETCH(int, action);
        LinkFixture f;
        connectWithState(f, stateJson({}));
        // The task starts with the choice: 0 installs, 1 uninstalls, and any other value, here 2,
        // reinstalls.
        QCoro::Task<> task = action == 0 ? f.api->installFileset(42)
            : action == 1                ? f.api->uninstallFileset(42)
                                         : f.api->reinstallFileset(42);
        try {
            test::waitFor(std::move(task));
            QFAIL("no failure");
        } catch (const ServerApiException &e) {
            // The whole text is compared because failureOf() would give only the name of the
            // exception, not the id in the message.
            QCOMPARE(e.text(), QStringLiteral("ServerApiException: fileset (id:42) not found"));
        }
        // An unknown id is turned down before anything goes to the daemon.
        QVERIFY(f.sim.receivedOfType("installReq").isEmpty());
    }

    // A fileset request is the user's: unsent, it fails instead of looking sent.
    void installWhileNotConnectedFailsAndChangesNothing()
    {
        LogCapture log;
        LinkFixture f;
        connectWithState(f, stateJson({filesetJson(8, "NOT_INSTALLED")}));
        // Connecting first and then ending the loop leaves fileset 8 known, so the install fails
        // for want of a link and not because the id is not found.
        f.fastUserSwitch.call("deactivate");
        QTRY_VERIFY_WITH_TIMEOUT(!f.api->isLoopRunning(), 5000);
        QCOMPARE(failureOf(f.api->installFileset(8)), QStringLiteral("ServerApiException"));
        QCOMPARE(log.count(LogLevel::Severe, "Cannot send message to zpcld as it is not connected"), 1);
        // The status turns pending only for a request that was sent; a failed one must not leave
        // the fileset waiting for ever.
        QCOMPARE(f.api->installationStatus(8)->status, FilesetStatus::notInstalled);
    }

    void licenceAssignedSendsTheInstallAgain()
    {
        LinkFixture f;
        connectWithState(f, stateJson({filesetJson(9, "NOT_INSTALLED")}));
        test::waitFor(f.api->installFileset(9));
        // The licence arrives while the install is pending. That makes the link send the install a
        // second time by itself, hence two requests for one call, and the fileset remains pending
        // throughout.
        f.sim.setFilesetStatus(9, "APP_STORE_LICENSE_ASSOCIATED");
        f.sim.pushControllerState();
        QTRY_VERIFY_WITH_TIMEOUT(f.sim.receivedOfType("installReq").size() == 2, 5000);
        QCOMPARE(f.api->installationStatus(9)->status, FilesetStatus::pendingInstallation);
    }

    void stateWhileServerDisconnectedEndsPendingAndMerges()
    {
        LinkFixture f;
        connectWithState(f, stateJson({filesetJson(1, "NOT_INSTALLED"), filesetJson(2, "INSTALLED")}));
        test::waitFor(f.api->installFileset(1));
        // This state says that the daemon has lost its server. It omits fileset 2 and adds 3, and
        // the outcome is 1, 2 and 3: what is absent is kept, what is new is added. Fileset 1 was
        // pending and falls back to the status given here.
        f.sim.setState(stateJson({filesetJson(1, "NOT_INSTALLED"), filesetJson(3, "INSTALLED")}, false));
        f.sim.pushControllerState();
        QTRY_VERIFY_WITH_TIMEOUT(f.api->filesetIds().contains(3), 5000);
        QCOMPARE(f.api->installationStatus(1)->status, FilesetStatus::notInstalled);
        QCOMPARE(f.api->filesetIds(), (QList<qint64>{1, 2, 3}));
        QCOMPARE(f.api->connectionStatus(), ConnectionStatus::notConnected);
    }

    void rebootStatusEvents()
    {
        LinkFixture f;
        f.sim.setRebootStatus({{"shouldReboot", true}, {"softRebootDeadline", "1900000000"}});
        // Set up before connecting, since the first state already raises the signal.
        QSignalSpy reboots(f.api.get(), &ServerApi::onReboot);
        // Passes the simulator's own state back in, so that the reboot status set above is not
        // overwritten by a fresh one.
        connectWithState(f, f.sim.state());
        QCOMPARE(reboots.size(), 1);
        // The deadline is sent as a string and read as a number.
        QCOMPARE(test::waitFor(f.api->getRebootStatus()).softRebootDeadline, 1900000000);
        QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
        // The same reboot status again: an update is signalled but no reboot. Waiting for the
        // update first makes sure that the state has been handled before the reboots are counted.
        f.sim.pushControllerState();
        QTRY_VERIFY_WITH_TIMEOUT(updates.size() == 1, 5000);
        QCOMPARE(reboots.size(), 1);
        // An added forced deadline makes the status differ from the last one, and the signal is
        // raised again.
        f.sim.setRebootStatus({{"shouldReboot", true}, {"softRebootDeadline", "1900000000"}, {"forcedRebootDeadline", "1900003600"}});
        f.sim.pushControllerState();
        QTRY_VERIFY_WITH_TIMEOUT(reboots.size() == 2, 5000);
        QCOMPARE(reboots.last().at(0).value<RebootStatus>().forcedRebootDeadline, 1900003600);
    }

    void uiSettingsAreReadOncePerRun_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("kioskAppName");
        // A null array stands for a file that is not written at all; the test tells it apart with
        // isNull(). A missing and an unreadable file both end in the defaults.
        QTest::newRow("no file") << QByteArray() << UiSettingsModel::defaults().kioskAppName;
        QTest::newRow("not JSON") << QByteArray("{oops") << UiSettingsModel::defaults().kioskAppName;
        QTest::newRow("branded") << QByteArray(R"({"kiosk_app_name": "Acme Store"})") << QStringLiteral("Acme Store");
    }

    void uiSettingsAreReadOncePerRun()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, kioskAppName);
        LinkFixture f;
        const QString path = QDir(f.uiSettingsFolder.path()).filePath(QStringLiteral("settings.json"));
        const auto writeSettings = [&path](const QByteArray &bytes) {
            QFile settings(path);
            QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
            settings.write(bytes);
        };
        if (!file.isNull()) {
            writeSettings(file);
        }

        // Works without init(): the settings come from the folder, not from the daemon.
        const UiSettingsModel first = test::waitFor(f.api->getUiSettings());
        QCOMPARE(first.kioskAppName, kioskAppName);

        // A later change of the file takes effect at the next start only.
        writeSettings(R"({"kiosk_app_name": "Changed Store"})");
        QCOMPARE(test::waitFor(f.api->getUiSettings()), first);
    }

    void desktopInformation()
    {
        LinkFixture f;
        // The server is given without a port and shown with 20015 added below, whereas the booster
        // carries its own port.
        f.configuration.configuration.server = "mgmt.example.test";
        f.configuration.configuration.boosters[1] = BoosterConfig{"booster.test", 20030};
        f.ipAddressFinder.addresses = {{"10.0.0.5", "Ethernet"}};
        f.sim.setClientStatus(clientStatus());
        connectWithState(f, stateJson({}));
        const DesktopInformationModel model = test::waitFor(f.api->getDesktopGeneralInformation(nullptr));
        QCOMPARE(model.clientName, QStringLiteral("PC-17"));
        QCOMPARE(model.version, QStringLiteral("15.2.3 (Rev. 77)"));
        QCOMPARE(model.boosters, QStringList{"booster.test:20030"});
        QCOMPARE(model.server, QStringLiteral("mgmt.example.test:20015"));
        QCOMPARE(model.lastConnected->toUTC(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(model.ipAddresses, f.ipAddressFinder.addresses);
        QCOMPARE(model.tickleInterval, 120);

        // While disconnected, the last model is given without asking.
        f.fastUserSwitch.call("deactivate");
        QTRY_VERIFY_WITH_TIMEOUT(!f.api->isLoopRunning(), 5000);
        // Forgets the request of the first read, so that the check below can only find one sent
        // while disconnected.
        f.sim.clearReceived();
        QCOMPARE(test::waitFor(f.api->getDesktopGeneralInformation(nullptr)), model);
        QVERIFY(f.sim.receivedOfType("clientStatusReq").isEmpty());
    }

    void desktopInformationWithABadClientStatus()
    {
        LinkFixture f;
        QJsonObject status = clientStatus();
        // One missing key makes the whole answer invalid: the read fails rather than giving a
        // model with a gap.
        status.remove("platform");
        f.sim.setClientStatus(status);
        connectWithState(f, stateJson({}));
        QCOMPARE(failureOf(f.api->getDesktopGeneralInformation(nullptr)), QStringLiteral("ServerApiInvalidDataException"));
    }

    // A screen keeps one token for its whole life: reading through it must
    // not leave a callback on the token per read.
    void lifelongTokenDoesNotGrow()
    {
        LinkFixture f;
        connectWithState(f, stateJson({filesetJson(1, "INSTALLED"), filesetJson(2, "NOT_INSTALLED")}));
        const CancelTokenPtr token = f.api->newCancelToken();
        int read = 0;
        for (int i = 0; i < 10000; ++i) {
            read += int(test::waitFor(f.api->getFilesetsList(token)).size());
        }
        // Two filesets in each of 10000 reads make 20000, which proves that the reads really went
        // through and did not end early.
        QCOMPARE(read, 20000);
        // One callback left behind per read would show here as 10000 waiters.
        QCOMPARE(token->throwWhenCancelled().waiterCount(), std::size_t(0));
    }

    // A question still waiting when the link goes ends at once as cancelled,
    // not by its time-out: with the event loop running, and after it has
    // ended (as when the kiosk shuts down) once the queued events are
    // delivered.
    void questionEndsWhenTheLinkGoes_data()
    {
        QTest::addColumn<bool>("eventLoopRuns");
        QTest::newRow("event loop running") << true;
        QTest::newRow("event loop ended") << false;
    }

    void questionEndsWhenTheLinkGoes()
    {
        QFETCH(bool, eventLoopRuns);
        LinkFixture f;
        connectWithState(f, stateJson({}));
        // Without this the simulator could answer before the link is taken away, and there would
        // be nothing left to cancel.
        f.sim.withholdAnswers("get_general_information");
        const OneShot<InformationScreenModel> answer = toOneShot(f.api->getGeneralInformation(nullptr));
        QVERIFY(f.sim.waitForReceived("httpGetReq"));
        // Destroys the API with the question still open. The OneShot outlives it and is where the
        // outcome is read.
        f.api.reset();
        if (eventLoopRuns) {
            QTRY_VERIFY(answer.isCompleted());
        } else {
            // The question is not ended inside the destructor but through a queued event, so it is
            // still open at this point and completes once the events are delivered by hand.
            QVERIFY(!answer.isCompleted());
            deliverPendingEvents();
            QVERIFY(answer.isCompleted());
        }
        QVERIFY_THROWS_EXCEPTION(ServerApiCancelledException, std::rethrow_exception(answer.error()));
    }

    void notificationsAndAcknowledgement()
    {
        LinkFixture f;
        // Added before connecting, so that it is there when the question is asked.
        f.sim.addNotification(12, {{"title", " Hello "}});
        connectWithState(f, stateJson({}));
        const GetUserNotificationsResponse response = test::waitFor(f.api->getUserNotifications("dana"));
        QCOMPARE(response.notifications.size(), 1);
        QCOMPARE(response.notifications[0].messageId, 12);
        const auto request = f.sim.receivedOfType("getUserNotificationsReq").first().value("getUserNotificationsReq").toObject();
        QCOMPARE(request.value("username").toString(), QStringLiteral("dana"));

        // Acknowledging returns nothing to check, so the proof is what the simulator receives: the
        // id 12 once.
        QSignalSpy acks(&f.sim, &ZpcldSimulator::notificationAcknowledged);
        test::waitFor(f.api->ackUserNotification("dana", 12));
        QTRY_COMPARE_WITH_TIMEOUT(acks.size(), 1, 5000);
        QCOMPARE(acks.first().at(0).toInt(), 12);

        QSignalSpy updates(f.api.get(), &ServerApi::onUpdate);
        f.sim.sendNewUserNotifications();
        QTRY_VERIFY_WITH_TIMEOUT(!updates.isEmpty(), 5000);
        // The daemon only announces that there is something new; the signal carries the kind of
        // update, and the notifications must be asked for again.
        QCOMPARE(updates.first().at(0).value<ServerUpdate>(), ServerUpdate::userNotifications);
    }

    void rebootRequest()
    {
        LinkFixture f;
        connectWithState(f, stateJson({}));
        QSignalSpy reboots(&f.sim, &ZpcldSimulator::rebootRequested);
        test::waitFor(f.api->requestReboot());
        QTRY_COMPARE_WITH_TIMEOUT(reboots.size(), 1, 5000);
        // This test sets no user name, so the one expected here is the fixture's.
        QCOMPARE(reboots.first().at(0).toString(), QStringLiteral("alice"));

        // With the platform failing, the request must fail in the kiosk and not go out.
        f.platform.fails = true;
        f.sim.clearReceived();
        QVERIFY(!failureOf(f.api->requestReboot()).isEmpty());
        // Leaves time for a request sent by mistake to arrive. Reboots travel as filesetReq, which
        // is why that type is looked for.
        QTest::qWait(20);
        QVERIFY(f.sim.receivedOfType("filesetReq").isEmpty());
    }

    void verifyRequest()
    {
        LogCapture log;
        LinkFixture f;
        connectWithState(f, stateJson({}));
        test::waitFor(f.api->verifyDevice());
        // The call returns without waiting for the acknowledgement, so the log line is awaited
        // separately.
        QTRY_VERIFY_WITH_TIMEOUT(log.count(LogLevel::Finest, "Verify request acknowledged by zpcld") == 1, 5000);
        QCOMPARE(f.sim.receivedOfType("verifyReq").size(), 1);
    }

    void positionReplies_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("error");
        // The reply always has an error field, and 3 is the value for a position that was found.
        // Zero means a refused permission, not success.
        QTest::newRow("fix") << "" << 3;
        QTest::newRow("permission refused") << "permission" << 0;
        QTest::newRow("service off") << "service" << 1;
        QTest::newRow("other failure") << "other" << 2;
    }

    void positionReplies()
    {
        QFETCH(QString, failure);
        QFETCH(int, error);
        LogCapture log;
        LinkFixture f;
        f.location.location = {"2024-05-01T10:00:00.250Z", 48.1, 11.5, 520, 12.5, 0, 0, 0};
        // The failure is chosen before connecting, and each type of exception has its own number
        // in the reply; the row without a failure leaves the position set above.
        if (failure == "permission") {
            f.location.failure = [] { throw NoGeolocationPermission("denied"); };
        } else if (failure == "service") {
            f.location.failure = [] { throw NoGeolocationService("off"); };
        } else if (failure == "other") {
            f.location.failure = [] { throw GeolocationFailure("no fix"); };
        }
        connectWithState(f, stateJson({}));
        QSignalSpy positions(&f.sim, &ZpcldSimulator::geoLocationReceived);
        f.sim.requestGeoLocation();
        QTRY_COMPARE_WITH_TIMEOUT(positions.size(), 1, 5000);
        const QJsonObject reply = positions.first().at(0).toJsonObject();
        QCOMPARE(reply.value("error").toInt(), error);
        QVERIFY(reply.value("verticalAccuracy").isNull()); // altitude accuracy 0
        if (error == 3) {
            QCOMPARE(reply.value("latitude").toDouble(), 48.1);
            // The fraction of a second survives: .250 in the text becomes 250 ms in the timestamp.
            QCOMPARE(reply.value("timestamp").toInteger(), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250), Qt::UTC).toMSecsSinceEpoch());
            QCOMPARE(reply.value("horizontalAccuracy").toDouble(), 12.5);
        } else {
            for (const char *key : {"latitude", "longitude", "altitude", "timestamp", "horizontalAccuracy"}) {
                // isNull() is false for a missing key, so this asks for each key to be present
                // with the value null.
                QVERIFY2(reply.value(QLatin1String(key)).isNull(), key);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(log.messages(LogLevel::Info).filter("Sent position {\"error\":").size() == 1, 5000);
    }
};

QTEST_GUILESS_MAIN(TestZpcldRequests)
#include "tst_zpcld_requests.moc"
