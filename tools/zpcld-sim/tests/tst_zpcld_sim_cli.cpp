/*
 * Starts the built simulator program as a child process and drives it from outside: arguments on
 * the command line, command lines on standard input, printed text read back from standard output.
 * A raw kiosk client connects to the port the program prints, so a command is checked by the frame
 * it causes or by the text it prints. Printed text piles up in one string that the waits search,
 * and cleanup() empties it and kills a process left running, so the tests stay independent.
 */
#include "raw_kiosk_client.h"

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kProgram = QStringLiteral(ZPCLD_SIM_PROGRAM);
const QString kDemo = QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/demo.json");

// Finds the fileset by revision id, not by position. A time-out envelope, a missing key and an
// unknown id all end in an empty object, so the caller's comparison fails instead of crashing.
QJsonObject firstFileset(const QJsonObject &stateEnvelope, int revisionId)
{
    const QJsonArray filesets = stateEnvelope.value(QStringLiteral("controllerState")).toObject().value(QStringLiteral("fileset")).toArray();
    for (const QJsonValue &fileset : filesets) {
        if (fileset.toObject().value(QStringLiteral("filesetRevisionId")).toInt() == revisionId)
            return fileset.toObject();
    }
    return {};
}

} // namespace

class TestZpcldSimCli : public QObject
{
    Q_OBJECT

private slots:
    // Runs even after a test stopped at a failed check, when the simulator is still alive and
    // would make the next start() fail.
    void cleanup()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        output.clear();
    }

    void helpListsTheCommands()
    {
        process.start(kProgram, {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        for (const char *text : {"--port", "--scenario", "--verbose", "status <revisionId> <STATUS>", "connected on|off",
                                 "locked on|off", "reboot <json>", "notify", "geo", "tv <url>", "raw <hex>", "drop", "quit"})
            QVERIFY2(help.contains(QLatin1String(text)), text);
    }

    void refusesAMissingScenario()
    {
        process.start(kProgram, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--scenario"),
                                 QStringLiteral("/nonexistent/scenario.json")});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("cannot read scenario"));
    }

    void isDrivenFromStandardInput()
    {
        // Port 0 lets the system pick a free port, so the real number has to be parsed from the
        // printed address below.
        process.start(kProgram, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--scenario"), kDemo,
                                 QStringLiteral("--delay-scale"), QStringLiteral("0.01")});
        QVERIFY(waitForOutput(QStringLiteral("listening on 127.0.0.1:")));
        const QRegularExpressionMatch port = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(output);
        QVERIFY(port.hasMatch());

        RawKioskClient client;
        QVERIFY(client.connectTo(port.captured(1).toUShort()));
        const QJsonObject first = client.next();
        QVERIFY(first.value(QStringLiteral("controllerState")).toObject().value(QStringLiteral("fileset")).toArray().size() >= 40);

        client.send({{QStringLiteral("msgType"), QStringLiteral("filesetReq")},
                     {QStringLiteral("filesetReq"), QJsonObject{{QStringLiteral("logged_in_user_name"), QStringLiteral("anna")},
                                                                {QStringLiteral("has_logged_out"), false},
                                                                {QStringLiteral("filesets_to_modify"), QJsonArray()}}}});
        QVERIFY(waitForOutput(QStringLiteral("received filesetReq")));
        QVERIFY(output.contains(QStringLiteral("\"logged_in_user_name\":\"anna\"")));

        // The words after the status form one error text, spaces included: "Exit code 1603" must
        // arrive whole as errorMessage.
        command("status 1101 INSTALL_FAILED Exit code 1603");
        QJsonObject fileset = firstFileset(client.nextOfType(QStringLiteral("controllerState")), 1101);
        QCOMPARE(fileset.value(QStringLiteral("status")).toString(), QStringLiteral("INSTALL_FAILED"));
        QCOMPARE(fileset.value(QStringLiteral("errorMessage")).toString(), QStringLiteral("Exit code 1603"));

        command("connected off");
        // Compared as a QJsonValue because toBool() would also give false for a missing key.
        QCOMPARE(client.nextOfType(QStringLiteral("controllerState")).value(QStringLiteral("controllerState")).toObject().value(QStringLiteral("connected")),
                 QJsonValue(false));
        command("locked on");
        QCOMPARE(client.nextOfType(QStringLiteral("controllerState")).value(QStringLiteral("controllerState")).toObject().value(QStringLiteral("lockedStatus")),
                 QJsonValue(true));
        // The deadline is typed as a number but must reach the kiosk as the string "1900000000".
        command(R"(reboot {"shouldReboot": true, "forcedRebootDeadline": 1900000000})");
        QCOMPARE(client.nextOfType(QStringLiteral("controllerState")).value(QStringLiteral("controllerState")).toObject().value(QStringLiteral("forcedRebootDeadline")),
                 QJsonValue(QStringLiteral("1900000000")));

        // The demo's own progression for this fileset ends in a failure.
        command("install 1102");
        QStringList statuses;
        // Takes one status per pushed state. The cap of 10 ends the loop if the failure never
        // comes, since a time-out only adds an empty string. The last fileset is kept for the
        // errorMessage check.
        while (statuses.size() < 10 && !statuses.contains(QStringLiteral("INSTALL_FAILED"))) {
            fileset = firstFileset(client.nextOfType(QStringLiteral("controllerState")), 1102);
            statuses << fileset.value(QStringLiteral("status")).toString();
        }
        QCOMPARE(statuses, (QStringList{QStringLiteral("DOWNLOADING"), QStringLiteral("INSTALL_FAILED")}));
        QVERIFY(!fileset.value(QStringLiteral("errorMessage")).toString().isEmpty());

        command("tv https://tv.example/s/9");
        QCOMPARE(client.nextOfType(QStringLiteral("startTvSessionRequest")).value(QStringLiteral("startTvSessionReq")).toObject().value(QStringLiteral("url")).toString(),
                 QStringLiteral("https://tv.example/s/9"));
        command("notify");
        QVERIFY(!client.nextOfType(QStringLiteral("newUserNotifications")).isEmpty());
        command("geo");
        QVERIFY(!client.nextOfType(QStringLiteral("geoLocationReq")).isEmpty());

        // Both buffers are emptied because the next check compares the raw bytes: a length of 2,
        // then the two payload bytes, six in all.
        client.inbox.clear();
        client.bytes.clear();
        command("raw 00000002 7b7d");
        QTRY_COMPARE(client.bytes, QByteArray::fromHex("000000027b7d"));

        // Marks where the output ends now, so that only text printed after the bad commands can
        // match.
        const qsizetype before = output.size();
        command("frobnicate");
        QVERIFY(waitForOutput(QStringLiteral("error: unknown command"), before));
        command("status 1101");
        QVERIFY(waitForOutput(QStringLiteral("error: usage: status"), before));

        command("drop");
        QVERIFY(client.waitForDisconnect());
        QVERIFY(waitForOutput(QStringLiteral("client disconnected")));

        command("quit");
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

private:
    // QProcess buffers the line and writes it out once the event loop runs, which the wait after
    // each command provides.
    void command(const char *line)
    {
        process.write(QByteArray(line) + '\n');
    }

    // Appends before searching, so text that arrives in two reads is still found. `from` skips
    // older output; the wait gives up after 10 seconds.
    bool waitForOutput(const QString &text, qsizetype from = 0)
    {
        return QTest::qWaitFor([&] {
            output += QString::fromUtf8(process.readAllStandardOutput());
            return output.indexOf(text, from) >= 0;
        }, 10000);
    }

    QProcess process;
    QString output;
};

QTEST_GUILESS_MAIN(TestZpcldSimCli)
#include "tst_zpcld_sim_cli.moc"
