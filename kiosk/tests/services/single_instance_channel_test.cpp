#include "services/single_instance_channel.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstring>

namespace {

struct Call {
    QString method;
    QVariant argument;
};

// Writes bytes as a client would; the wait lets this event loop read them
// before the connection goes.
void writeRaw(const QString &name, const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(1000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(1000));
    QTest::qWait(20);
    socket.disconnectFromServer();
}

} // namespace

class SingleInstanceChannelTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartHandsTheCallToTheFirst()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk-a"));
        QList<Call> calls;
        SingleInstanceChannel first(name);
        QVERIFY(first.listen([&calls](const QString &method, const QVariant &argument) {
            calls.append({method, argument});
        }));

        SingleInstanceChannel second(name);
        QVERIFY(!second.listen([](const QString &, const QVariant &) {}));
        QVERIFY(SingleInstanceChannel::sendToRunning(name, {QStringLiteral("showMainWindow"), {}}));
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls.first().method, QStringLiteral("showMainWindow"));
        QVERIFY(!calls.first().argument.isValid() || calls.first().argument.isNull());

        // Another name is another session: nobody answers there.
        QVERIFY(!SingleInstanceChannel::sendToRunning(folder.filePath(QStringLiteral("kiosk-b")),
                                                      {QStringLiteral("showMainWindow"), {}}));
    }

    void argumentsTravelWithTheMethod()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        QList<Call> calls;
        SingleInstanceChannel channel(name);
        QVERIFY(channel.listen([&calls](const QString &method, const QVariant &argument) {
            calls.append({method, argument});
        }));
        QVERIFY(SingleInstanceChannel::sendToRunning(name, {QStringLiteral("openLink"), QStringLiteral("kiosk://x")}));
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls.first().method, QStringLiteral("openLink"));
        QCOMPARE(calls.first().argument.toString(), QStringLiteral("kiosk://x"));
    }

    void malformedAndOtherVersionsAreIgnored()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        QStringList methods;
        SingleInstanceChannel channel(name);
        QVERIFY(channel.listen([&methods](const QString &method, const QVariant &) { methods.append(method); }));

        writeRaw(name, "not json\n"
                       "[1, 2]\n"
                       "{\"v\": 2, \"method\": \"showMainWindow\"}\n"
                       "{\"method\": \"showMainWindow\"}\n"
                       "{\"v\": 1, \"method\": 7}\n"
                       "{\"v\": 1, \"method\": \"last\"}\n");
        QTRY_COMPARE(methods, QStringList{QStringLiteral("last")});
    }

    void decodeReadsWhatEncodeWrites()
    {
        const QByteArray line = SingleInstanceChannel::encode({QStringLiteral("showMainWindow"), {}});
        QCOMPARE(line, QByteArray("{\"method\":\"showMainWindow\",\"v\":1}\n"));
        const std::optional<SingleInstanceChannel::Message> message = SingleInstanceChannel::decode(line.trimmed());
        QVERIFY(message);
        QCOMPARE(message->method, QStringLiteral("showMainWindow"));
        QVERIFY(!SingleInstanceChannel::decode("{\"v\":1.5,\"method\":\"showMainWindow\"}"));
    }

    void staleNameOfACrashedKioskIsTakenOver()
    {
#ifdef _WIN32
        QSKIP("a pipe name ends with its last handle");
#else
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        // A socket bound and never served: what a killed kiosk leaves.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = name.toLocal8Bit();
        std::memcpy(address.sun_path, path.constData(), path.size());
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFile::exists(name));
        QVERIFY(!SingleInstanceChannel::sendToRunning(name, {QStringLiteral("showMainWindow"), {}}));

        QStringList methods;
        SingleInstanceChannel channel(name);
        QVERIFY(channel.listen([&methods](const QString &method, const QVariant &) { methods.append(method); }));
        QVERIFY(SingleInstanceChannel::sendToRunning(name, {QStringLiteral("showMainWindow"), {}}));
        QTRY_COMPARE(methods, QStringList{QStringLiteral("showMainWindow")});
#endif
    }

    void sessionNameIsStableAndPrivate()
    {
        const QString name = SingleInstanceChannel::nameForThisSession();
        QCOMPARE(SingleInstanceChannel::nameForThisSession(), name);
        QVERIFY(name.section(QLatin1Char('/'), -1).startsWith(QStringLiteral("kiosk-")));
        qputenv("XDG_SESSION_ID", qgetenv("XDG_SESSION_ID") + "-other");
        qputenv("SESSIONNAME", qgetenv("SESSIONNAME") + "-other");
        QVERIFY(SingleInstanceChannel::nameForThisSession() != name);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceChannelTest)
#include "single_instance_channel_test.moc"
