/*
 * Tests the channel through which a later start of the kiosk hands its call to the one already
 * running. Most cases let a channel listen on a name in a temporary folder, send to it from a
 * client thread while the test's event loop serves it, and compare the calls recorded by a log.
 * Others prepare the name's surroundings first: stale sockets, full queues, held locks, unsuitable
 * folders. On Unix, forked children that switch to another account play a foreign client or server
 * and report through their exit codes. Environment changes and log captures last for one scope.
 */
#include "services/single_instance_channel.h"

#include "support/log_capture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef _WIN32
#include "account_sid.h"
#else
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <chrono>
#include <cstring>
#include <future>
#include <optional>

using ListenResult = SingleInstanceChannel::ListenResult;

namespace {

// One call as the handler received it; the argument stays as delivered, so a test can also check
// that it is missing.
struct Call {
    QString method;
    QVariant argument;
};

// Records the calls handed to it.
struct CallLog {
    QList<Call> calls;

    SingleInstanceChannel::Handler handler()
    {
        // The lambda keeps a pointer to this log, so the log must not move and must still exist
        // when a call arrives.
        return [this](const QString &method, const QVariant &argument) { calls.append({method, argument}); };
    }
    QStringList methods() const
    {
        QStringList result;
        for (const Call &call : calls) {
            result.append(call.method);
        }
        return result;
    }
};

// Runs a client's blocking calls on a thread of their own while this event
// loop serves the channel: on Windows a pipe write waits for the reader.
template<typename Work>
bool onClientThread(Work work)
{
    // The async policy is needed: a deferred task would not start by itself, wait_for would keep
    // reporting it as deferred, and the loop below would not end.
    std::future<bool> result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // Runs the event loop for 5 ms at a time, which is when the channel in this thread accepts
        // and reads.
        QTest::qWait(5);
    }
    // Also rethrows here an exception that the work threw on its thread.
    return result.get();
}

// Hands the call over as a later start does.
bool handOver(const QString &name, const SingleInstanceChannel::Message &message)
{
    // Name and message are copied into the lambda, as it runs on another thread.
    return onClientThread([name, message] { return SingleInstanceChannel::sendToRunning(name, message); });
}

// Writes bytes as a client would.
bool writeRaw(const QString &name, const QByteArray &bytes)
{
    return onClientThread([name, bytes] {
        // Created on the client thread, because a Qt socket belongs to the thread that makes it
        // and its waiting calls are made there.
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(1000)) {
            return false;
        }
        socket.write(bytes);
        // True means the bytes left this side. Whether the channel accepted them is for the caller
        // to check.
        const bool written = socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        // The disconnect may already be complete. Waiting in the unconnected state would only give
        // a warning from Qt.
        if (socket.state() != QLocalSocket::UnconnectedState) {
            socket.waitForDisconnected(1000);
        }
        return written;
    });
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // The old value is read in the initialisers, before the body overwrites it. The name is kept
    // as a pointer, so it has to be a literal or otherwise outlive the object.
    ScopedEnvironment(const char *name, std::optional<QByteArray> value)
        : m_name(name)
        , m_previous(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    // Puts the old value back, or removes the variable if it was not set before.
    ~ScopedEnvironment() { set(m_previous); }
    // A copy would restore the variable a second time, possibly in the middle of a later scope.
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        // No value means removing the variable, which differs from setting it to an empty text.
        if (value) {
            qputenv(m_name, *value);
        } else {
            qunsetenv(m_name);
        }
    }
    const char *m_name;
    std::optional<QByteArray> m_previous;
};

#ifndef _WIN32
// The ids a child switches to before it plays a foreign process.
struct Account {
    uid_t user;
    gid_t group;
};

std::optional<Account> nobody()
{
    // The entry lies in storage that the library reuses, so the two ids are copied out. Without
    // such an account the caller skips its test.
    const passwd *entry = ::getpwnam("nobody");
    if (entry == nullptr) {
        return std::nullopt;
    }
    return Account{entry->pw_uid, entry->pw_gid};
}

sockaddr_un socketAddress(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // The structure is zeroed and the copy stops one byte before the end, so the path stays
    // terminated.
    std::memcpy(address.sun_path, bytes.constData(), qMin<size_t>(bytes.size(), sizeof(address.sun_path) - 1));
    return address;
}

// Waits with a poll until the descriptor can be read; false after 10 s.
bool waitReadable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    // poll also wakes for a hang-up, so true can mean end of data as well as data; the callers
    // find out by reading.
    return ::poll(&entry, 1, 10000) > 0;
}

// The children below run after fork() in a program with threads: only
// calls that are safe there.
enum ChildExit { childAsExpected = 0, childGotData = 1, childCannotConnect = 2, childTimedOut = 3, childCannotDrop = 100 };

// Connects as a client, writes the line and reads until the server hangs up.
int impostorClient(const sockaddr_un &address, const char *line, size_t length)
{
    // The line below is sent with MSG_NOSIGNAL, as the server may already have hung up and a
    // SIGPIPE would end the child without a usable exit code. Shutting the sending side then
    // leaves nothing to do but wait for the server.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        return childCannotConnect;
    }
    ::send(fd, line, length, MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    if (!waitReadable(fd)) {
        return childTimedOut;
    }
    char byte = 0;
    // End of data and a read error both count as being cut off; only a byte received from the
    // server is a different result.
    return ::read(fd, &byte, 1) > 0 ? childGotData : childAsExpected;
}

// Listens on the address, tells the ready pipe, takes one connection and
// reads it to its end.
int impostorServer(const sockaddr_un &address, int ready)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 4) != 0) {
        return childCannotConnect;
    }
    const char signal = 'r';
    // Written after listen() has succeeded, so a parent that has read the byte can connect at
    // once.
    if (::write(ready, &signal, 1) != 1) {
        return childCannotConnect;
    }
    if (!waitReadable(fd)) {
        return childTimedOut;
    }
    const int client = ::accept(fd, nullptr, nullptr);
    size_t received = 0;
    char buffer[256];
    while (waitReadable(client)) {
        const ssize_t count = ::read(client, buffer, sizeof(buffer));
        if (count <= 0) {
            // The client is done. Whether it sent even one byte decides the exit code, which is
            // what the tests look at.
            return received > 0 ? childGotData : childAsExpected;
        }
        received += static_cast<size_t>(count);
    }
    // The client neither sent nor hung up within a wait of 10 s.
    return childTimedOut;
}

// Runs body in a child process with the rights of the account.
template<typename Body>
pid_t forkAs(Account account, Body body)
{
    const pid_t pid = ::fork();
    // The child leaves through _exit on both paths. Returning would run the rest of the test
    // twice, and the normal exit would run handlers copied from the parent.
    if (pid == 0) {
        // The order matters: once the user id is given up, the process has no right left to change
        // its groups. Clearing the supplementary groups drops those inherited from root.
        if (::setgroups(0, nullptr) != 0 || ::setgid(account.group) != 0 || ::setuid(account.user) != 0) {
            ::_exit(childCannotDrop);
        }
        ::_exit(body());
    }
    return pid;
}

// The child's exit code, while this event loop runs; none after 10 s (the
// child is then ended).
std::optional<int> waitForExit(pid_t pid)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        int status = 0;
        // Does not block, since the child may be waiting for the channel that this thread's event
        // loop serves.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // A child ended by a signal has no exit code and gives an empty result, like one that
            // ran out of time.
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        }
        QTest::qWait(5);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child has been killed and waited for by now, so it does not stay behind as a zombie.
    return std::nullopt;
}

// A server of another account on a socket in a folder open to it, started
// and ready to take one connection.
struct Impostor {
    QTemporaryDir openFolder;
    QString path;
    pid_t pid = -1;

    bool start(Account account)
    {
        // QTemporaryDir creates its folder for the owner alone; the other account needs write
        // access to create its socket there.
        if (::chmod(QFile::encodeName(openFolder.path()).constData(), 0777) != 0) {
            return false;
        }
        path = openFolder.filePath(QStringLiteral("impostor"));
        // Carries one byte from the child to the parent to say that the socket is listening.
        int ready[2];
        if (::pipe(ready) != 0) {
            return false;
        }
        const sockaddr_un address = socketAddress(path);
        // Capturing by reference works across the fork, because the child gets its own copy of
        // this stack frame.
        pid = forkAs(account, [&address, &ready] { return impostorServer(address, ready[1]); });
        ::close(ready[1]);
        char signal = 0;
        // The parent has closed its writing end, so a child that fails early closes the last one.
        // The read then returns 0 and start() reports false without waiting out the 10 s.
        const bool started = waitReadable(ready[0]) && ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
        return started;
    }
};

bool isRoot()
{
    // The effective id is what decides whether chown and the switch of accounts are permitted.
    return ::geteuid() == 0;
}

// A socket bound and never served: what a killed kiosk leaves.
bool leaveStaleSocket(const QString &path)
{
    // Binding creates the file and closing the descriptor does not remove it. Without a listener
    // behind it, connecting is refused.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress(path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

struct stat statusOf(const QString &path)
{
    // Zeroed first, so a missing path gives a mode and an inode of 0. lstat looks at a link itself
    // and not at its target.
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

mode_t modeOf(const QString &path)
{
    // Keeps the permission bits with set-id and sticky, and drops the file type.
    return statusOf(path).st_mode & 07777;
}
#endif

} // namespace

class SingleInstanceChannelTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartHandsTheCallToTheFirst()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk-a"));
        CallLog log;
        SingleInstanceChannel first(name);
        QCOMPARE(first.listen(), ListenResult::listening);
        first.setHandler(log.handler());

        SingleInstanceChannel second(name);
        // Both channels live in this process; the second one still has to notice the first through
        // the name alone.
        QCOMPARE(second.listen(), ListenResult::anotherRuns);
        QVERIFY(handOver(name, {QStringLiteral("showMainWindow"), {}}));
        QTRY_COMPARE(log.calls.size(), 1);
        QCOMPARE(log.calls.first().method, QStringLiteral("showMainWindow"));
        // A call sent without an argument may arrive as an invalid variant or as a null one.
        QVERIFY(!log.calls.first().argument.isValid() || log.calls.first().argument.isNull());

        // Another name is another session: nobody answers there.
        QVERIFY(!handOver(folder.filePath(QStringLiteral("kiosk-b")),
                                                      {QStringLiteral("showMainWindow"), {}}));
    }

    void callsOfALaterStartArrive_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("show the window") << QStringLiteral("showMainWindow") << QVariant();
        // The three rows are the calls accepted from a later start: one without an argument and
        // two with a text.
        QTest::newRow("open a link") << QStringLiteral("openDeepLink") << QVariant(QStringLiteral("zephrin-kiosk:x"));
        QTest::newRow("set the language") << QStringLiteral("setLanguage") << QVariant(QStringLiteral("de"));
    }

    void callsOfALaterStartArrive()
    {
        QFETCH(QString, method);
        QFETCH(QVariant, argument);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        CallLog log;
        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::listening);
        channel.setHandler(log.handler());
        QVERIFY(handOver(name, {method, argument}));
        QTRY_COMPARE(log.calls.size(), 1);
        QCOMPARE(log.calls.first().method, method);
        // Compared as text, because a missing argument gives an empty string on both sides in
        // whatever form it arrives.
        QCOMPARE(log.calls.first().argument.toString(), argument.toString());
    }

    // Only what a later start sends passes; the kiosk's other host methods
    // (a toast's "emitNotificationOpened" among them) are not for other
    // processes to call.
    void callsNoLaterStartSendsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("a toast was opened")
            << QByteArray(R"({"v":1,"method":"emitNotificationOpened","argument":{"id":"n1"}})");
        QTest::newRow("an unknown method") << QByteArray(R"({"v":1,"method":"openLink","argument":"zephrin-kiosk:x"})");
        // The method is an accepted one; the argument it does not take is what gets the call
        // refused.
        QTest::newRow("show with an argument") << QByteArray(R"({"v":1,"method":"showMainWindow","argument":"x"})");
        QTest::newRow("a link that is no text") << QByteArray(R"({"v":1,"method":"openDeepLink","argument":{"a":1}})");
        QTest::newRow("a language without text") << QByteArray(R"({"v":1,"method":"setLanguage"})");
        QTest::newRow("a language as a list") << QByteArray(R"({"v":1,"method":"setLanguage","argument":["de"]})");
    }

    void callsNoLaterStartSendsAreRefused()
    {
        QFETCH(QByteArray, line);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        CallLog log;
        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::listening);
        channel.setHandler(log.handler());
        LogCapture capture(QStringLiteral("[instance] "));

        // A valid call follows in the same write. Its arrival shows that the refused line has been
        // dealt with and that the connection was not given up over it.
        QVERIFY(writeRaw(name, line + "\n{\"v\":1,\"method\":\"showMainWindow\"}\n"));
        // Compares the whole list, so a refused call that got through would show up beside the
        // valid one.
        QTRY_COMPARE(log.methods(), QStringList{QStringLiteral("showMainWindow")});
        QCOMPARE(capture.count(LogLevel::Warning, QStringLiteral("Refused a call the single-instance channel does not take")),
                 1);
    }

    void malformedAndOtherVersionsAreIgnored()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        CallLog log;
        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::listening);
        channel.setHandler(log.handler());

        // The first five lines fail in turn: no JSON, an array, version 2, no version, a method
        // that is a number. The sixth is valid and marks the point where the others have been
        // read.
        QVERIFY(writeRaw(name, "not json\n"
                       "[1, 2]\n"
                       "{\"v\": 2, \"method\": \"showMainWindow\"}\n"
                       "{\"method\": \"showMainWindow\"}\n"
                       "{\"v\": 1, \"method\": 7}\n"
                       "{\"v\": 1, \"method\": \"setLanguage\", \"argument\": \"fr\"}\n"));
        QTRY_COMPARE(log.methods(), QStringList{QStringLiteral("setLanguage")});
    }

    // The window's methods come after the channel listens: what arrives in
    // between waits for them.
    void callsBeforeTheHandlerAreHeldUntilItIsSet()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::listening);
        QVERIFY(handOver(name, {QStringLiteral("showMainWindow"), {}}));
        QVERIFY(handOver(name, {QStringLiteral("setLanguage"), QStringLiteral("de")}));
        // Waits for the channel to read both calls, as the clients return once their bytes are
        // written.
        QTRY_COMPARE(channel.heldCalls().size(), 2);

        CallLog log;
        channel.setHandler(log.handler());
        // Compared without waiting: setHandler must deliver the held calls before it returns, in
        // the order they came.
        QCOMPARE(log.methods(), (QStringList{QStringLiteral("showMainWindow"), QStringLiteral("setLanguage")}));
        QCOMPARE(log.calls.at(1).argument.toString(), QStringLiteral("de"));
        // Calls handed over must leave the store, or a handler set later would get them again.
        QVERIFY(channel.heldCalls().isEmpty());

        // With a handler in place, a new call goes to it without being held.
        QVERIFY(handOver(name, {QStringLiteral("openDeepLink"), QStringLiteral("zephrin-kiosk:x")}));
        QTRY_COMPARE(log.calls.size(), 3);
        QCOMPARE(log.calls.last().method, QStringLiteral("openDeepLink"));
    }

    void heldCallsAreBounded()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::listening);
        LogCapture capture(QStringLiteral("[instance] "));
        QByteArray lines;
        // Goes two calls over the limit. The running number as argument shows later which calls
        // were kept.
        for (qsizetype n = 0; n < SingleInstanceChannel::maxHeldCalls + 2; ++n) {
            // encode ends its text with a line break, so the results can simply be joined into one
            // write.
            lines += SingleInstanceChannel::encode({QStringLiteral("setLanguage"), QString::number(n)});
        }
        QVERIFY(writeRaw(name, lines));
        QTRY_COMPARE(capture.count(LogLevel::Warning,
                                   QStringLiteral("Dropped a call of a later start: too many wait for the window")),
                     2);
        QCOMPARE(channel.heldCalls().size(), SingleInstanceChannel::maxHeldCalls);
        // The first call is still there, so the surplus is taken from the newest calls and not
        // from the oldest.
        QCOMPARE(channel.heldCalls().first().argument.toString(), QStringLiteral("0"));
    }

    void decodeReadsWhatEncodeWrites()
    {
        const QByteArray line = SingleInstanceChannel::encode({QStringLiteral("showMainWindow"), {}});
        // Fixes the exact text: the keys in sorted order, no "argument" key when there is none,
        // and a line break at the end.
        QCOMPARE(line, QByteArray("{\"method\":\"showMainWindow\",\"v\":1}\n"));
        // decode is given the line without its break, hence the trimming.
        const std::optional<SingleInstanceChannel::Message> message = SingleInstanceChannel::decode(line.trimmed());
        QVERIFY(message);
        QCOMPARE(message->method, QStringLiteral("showMainWindow"));
        // The version has to be exactly 1; cutting 1.5 down to a whole number would let this line
        // pass.
        QVERIFY(!SingleInstanceChannel::decode("{\"v\":1.5,\"method\":\"showMainWindow\"}"));
    }

    void staleNameOfACrashedKioskIsTakenOver()
    {
#ifdef _WIN32
        QSKIP("a pipe name ends with its last handle");
#else
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        QVERIFY(leaveStaleSocket(name));
        QVERIFY(QFile::exists(name));
        // The file exists but nobody listens, so the sender must report failure instead of
        // treating the name as a running kiosk.
        QVERIFY(!handOver(name, {QStringLiteral("showMainWindow"), {}}));

        CallLog log;
        SingleInstanceChannel channel(name);
        // The left-over file would make a plain bind fail, so listening here means that it was
        // replaced.
        QCOMPARE(channel.listen(), ListenResult::listening);
        channel.setHandler(log.handler());
        QVERIFY(handOver(name, {QStringLiteral("showMainWindow"), {}}));
        QTRY_COMPARE(log.methods(), QStringList{QStringLiteral("showMainWindow")});
#endif
    }

    // A kiosk too busy to take a connection at once is still alive: a later
    // start must not take its name away.
    void busyKioskKeepsItsName()
    {
#ifdef _WIN32
        QSKIP("fills the queue of a unix socket");
#else
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        CallLog log;
        SingleInstanceChannel first(name);
        QCOMPARE(first.listen(), ListenResult::listening);
        first.setHandler(log.handler());

        // Connections it has not taken yet, until the socket's queue is full.
        const sockaddr_un address = socketAddress(name);
        QList<int> waiting;
        bool full = false;
        // The limit ends the loop on a system whose queue is larger than expected; the check after
        // the loop then fails.
        while (!full && waiting.size() < 4096) {
            // A blocking connect would hang on the full queue, since the event loop that empties
            // it does not run during this loop.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            QVERIFY(fd >= 0);
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
                waiting.append(fd);
                continue;
            }
            // EAGAIN is how a non-blocking Unix socket reports a full queue. Another error would
            // mean that the set-up went wrong.
            QCOMPARE(errno, EAGAIN);
            ::close(fd);
            full = true;
        }
        QVERIFY(full);

        SingleInstanceChannel second(name);
        // With the queue full the second start cannot get through either, and must still not take
        // the first for dead.
        QCOMPARE(second.listen(), ListenResult::anotherRuns);

        // The connections stay in the queue after closing; the first channel finds them ended when
        // it accepts them.
        for (const int fd : std::as_const(waiting)) {
            ::close(fd);
        }
        // The first takes the waiting connections as its event loop runs. A
        // probe that got through is remembered: each probe takes a place in
        // the queue itself, so asking again could find it full once more.
        bool reached = false;
        const auto probe = [&address, &reached] {
            if (!reached) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                reached = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
                ::close(fd);
            }
            return reached;
        };
        // QTRY_VERIFY runs the event loop between its attempts, which lets the first channel empty
        // the queue.
        QTRY_VERIFY(probe());
        QVERIFY(handOver(name, {QStringLiteral("showMainWindow"), {}}));
        QTRY_COMPARE(log.methods(), QStringList{QStringLiteral("showMainWindow")});
#endif
    }

    // Two starts at once: the one that holds the lock takes the name over;
    // the other must neither remove what is there nor listen beside it.
    void startTakingTheNameOverIsNotRaced()
    {
#ifdef _WIN32
        QSKIP("a pipe name ends with its last handle");
#else
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        QVERIFY(leaveStaleSocket(name));
        // The test takes the channel's own lock file and so plays a start that is in the middle of
        // taking the name over.
        QLockFile starting(SingleInstanceChannel::lockFileName(name));
        QVERIFY(starting.tryLock(0));
        // The inode tells the same file from one that was removed and bound anew under this name.
        const ino_t before = statusOf(name).st_ino;

        SingleInstanceChannel racing(name);
        // With the lock taken the start has to give way, although the socket it finds is stale.
        QCOMPARE(racing.listen(), ListenResult::anotherRuns);
        QVERIFY(QFileInfo::exists(name));
        QCOMPARE(statusOf(name).st_ino, before);

        // Once the start ends, the next one takes the name.
        starting.unlock();
        // The same stale socket is still there; the free lock is what makes the difference now.
        SingleInstanceChannel next(name);
        QCOMPARE(next.listen(), ListenResult::listening);
#endif
    }

    void lockEndsWithTheChannel()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        {
            // The inner scope destroys the first channel, which must release both its lock and its
            // name for the second.
            SingleInstanceChannel first(name);
            QCOMPARE(first.listen(), ListenResult::listening);
        }
        SingleInstanceChannel second(name);
        QCOMPARE(second.listen(), ListenResult::listening);
    }

    // A failure to listen is not a kiosk that runs: the kiosk then starts
    // without the channel instead of handing over to nobody.
    void listenFailureIsNotAnotherKiosk_data()
    {
        QTest::addColumn<QString>("relativeName");
        QTest::newRow("folder under a file") << QStringLiteral("file/kiosk");
        // Two levels are missing, so creating just the last folder would not help.
        QTest::newRow("folder whose parent is missing") << QStringLiteral("missing/deeper/kiosk");
#ifndef _WIN32
        // The path field of a Unix socket address holds little more than 100 bytes, so 150
        // characters do not fit in whatever folder.
        QTest::newRow("name too long for a socket") << QString(150, QLatin1Char('k'));
#endif
    }

    void listenFailureIsNotAnotherKiosk()
    {
#ifdef _WIN32
        QSKIP("pipe names are not files");
#else
        QFETCH(QString, relativeName);
        QTemporaryDir folder;
        // An ordinary file where the first row needs a folder. The other rows do not use it.
        QFile file(folder.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString name = folder.filePath(relativeName);
        LogCapture capture(QStringLiteral("[instance] "));

        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::failed);
        const QStringList severe = capture.messages(LogLevel::Severe);
        // One failure is to be logged once, whichever step of listening it came from.
        QCOMPARE(severe.size(), 1);
        QVERIFY2(severe.first().startsWith(QStringLiteral("Running without the single-instance channel: ")),
                 qPrintable(severe.first()));
        // A start that cannot listen must not leave a lock behind that could hold up the next one.
        QVERIFY(!QFile::exists(SingleInstanceChannel::lockFileName(name)));
#endif
    }

    void sessionNameIsStableAndPrivate()
    {
        const QString name = SingleInstanceChannel::nameForThisSession();
        QCOMPARE(SingleInstanceChannel::nameForThisSession(), name);
        // Takes the part behind the last slash. A pipe name contains no slash, so there the whole
        // name is checked.
        QVERIFY(name.section(QLatin1Char('/'), -1).startsWith(QStringLiteral("kiosk-")));
        // Adding to the present value gives a different one whether or not the variable was set.
        ScopedEnvironment session("XDG_SESSION_ID", qgetenv("XDG_SESSION_ID") + "-other");
        // Both variables are changed, so that the check holds on systems that tell sessions apart
        // by either of them.
        ScopedEnvironment windowsSession("SESSIONNAME", qgetenv("SESSIONNAME") + "-other");
        QVERIFY(SingleInstanceChannel::nameForThisSession() != name);
    }

    // Pipe names are shared by the whole machine: the user's account in the
    // name keeps another user's kiosk (or a squatter) off this user's name,
    // and the user's own kiosks still meet there.
    void pipeNameHoldsTheUsersAccount()
    {
#ifndef _WIN32
        QSKIP("socket names lie in the user's own folder");
#else
        std::wstring account;
        // 0 is the Windows code for success; otherwise the account text would be of no use below.
        QCOMPARE(readOwnAccountSid(account), 0ul);
        const QString name = SingleInstanceChannel::nameForThisSession();
        // The dash behind the account closes it off, so one account that begins with another's
        // text cannot match.
        QVERIFY2(name.startsWith(QStringLiteral("kiosk-") + QString::fromStdWString(account) + QLatin1Char('-')),
                 qPrintable(name));

        CallLog log;
        SingleInstanceChannel first(name);
        QCOMPARE(first.listen(), ListenResult::listening);
        first.setHandler(log.handler());
        SingleInstanceChannel second(name);
        QCOMPARE(second.listen(), ListenResult::anotherRuns);
        QVERIFY(handOver(name, {QStringLiteral("setLanguage"), QStringLiteral("fr")}));
        QTRY_COMPARE(log.methods(), QStringList{QStringLiteral("setLanguage")});
#endif
    }

    void runtimeFolderHoldsTheName()
    {
#ifdef _WIN32
        QSKIP("pipe names are not files");
#else
        QTemporaryDir runtime;
        // Stands in for the real runtime folder until the end of the test.
        ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(QFileInfo(SingleInstanceChannel::nameForThisSession()).absolutePath(), runtime.path());
#endif
    }

    // Without a runtime folder the name must not land in the shared
    // temporary folder, where any user may take it first.
    void withoutARuntimeFolderTheNameIsInAPrivateFolder()
    {
#ifdef _WIN32
        QSKIP("pipe names are not files");
#else
        QTemporaryDir temporary;
        // Redirects the temporary folder, so the private folder is made under the test's own one
        // and removed with it.
        ScopedEnvironment temporaryFolder("TMPDIR", QFile::encodeName(temporary.path()));
        ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", std::nullopt);
        const QString name = SingleInstanceChannel::nameForThisSession();
        // The user id in the folder's name gives each user a separate one within the shared place.
        const QString privateFolder = temporary.filePath(QStringLiteral("kiosk-") + QString::number(::geteuid()));
        QCOMPARE(QFileInfo(name).absolutePath(), privateFolder);

        CallLog log;
        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::listening);
        channel.setHandler(log.handler());
        // Read with lstat after listening, so a link to a folder would not pass for the folder
        // itself.
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(privateFolder).constData(), &status), 0);
        QVERIFY(S_ISDIR(status.st_mode));
        // Exactly 0700: neither the group nor others may list, change or pass through the folder.
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
        QCOMPARE(status.st_uid, ::geteuid());
        QVERIFY(handOver(name, {QStringLiteral("showMainWindow"), {}}));
        QTRY_COMPARE(log.calls.size(), 1);
#endif
    }

    void folderThatIsNotTheUsersAloneIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ownedByNobody");
        QTest::addColumn<bool>("link");
        QTest::newRow("open to all") << 0777 << false << false;
        QTest::newRow("readable by the group") << 0750 << false << false;
        // Passage alone is enough to reach a socket whose name is known, so even this single bit
        // has to lead to a refusal.
        QTest::newRow("passable by others") << 0701 << false << false;
        QTest::newRow("another user's") << 0700 << true << false;
        // The link's target has the right mode and owner; the link in its place is the sole reason
        // to refuse.
        QTest::newRow("a link to a private folder") << 0700 << false << true;
    }

    void folderThatIsNotTheUsersAloneIsRefused()
    {
#ifdef _WIN32
        QSKIP("pipe names are not files");
#else
        QFETCH(int, mode);
        QFETCH(bool, ownedByNobody);
        QFETCH(bool, link);
        QTemporaryDir temporary;
        ScopedEnvironment temporaryFolder("TMPDIR", QFile::encodeName(temporary.path()));
        ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", std::nullopt);
        const QString folder = temporary.filePath(QStringLiteral("kiosk-") + QString::number(::geteuid()));
        const QByteArray nativeFolder = QFile::encodeName(folder);
        if (link) {
            const QString target = temporary.filePath(QStringLiteral("elsewhere"));
            QCOMPARE(::mkdir(QFile::encodeName(target).constData(), 0700), 0);
            QCOMPARE(::symlink(QFile::encodeName(target).constData(), nativeFolder.constData()), 0);
        } else {
            QCOMPARE(::mkdir(nativeFolder.constData(), 0700), 0);
            // mkdir applies the umask, which would turn 0777 into 0755 under 022; chmod sets the
            // mode exactly as the table gives it.
            QCOMPARE(::chmod(nativeFolder.constData(), static_cast<mode_t>(mode)), 0);
        }
        if (ownedByNobody) {
            const std::optional<Account> other = nobody();
            // Giving a folder to another user takes root, so this row is skipped in an ordinary
            // run.
            if (!isRoot() || !other) {
                QSKIP("needs root and the account nobody");
            }
            QCOMPARE(::chown(nativeFolder.constData(), other->user, other->group), 0);
        }
        // Kept to show afterwards that the refused folder was not quietly repaired.
        const mode_t modeBefore = modeOf(folder);
        LogCapture capture(QStringLiteral("[instance] "));

        const QString name = SingleInstanceChannel::nameForThisSession();
        // The name still points into the unsuitable folder; it is listen() that refuses, without
        // moving elsewhere.
        QCOMPARE(QFileInfo(name).absolutePath(), folder);
        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::failed);
        // Neither the socket nor the lock may appear in a folder that others can reach.
        QVERIFY(!QFileInfo::exists(name));
        QVERIFY(!QFileInfo::exists(SingleInstanceChannel::lockFileName(name)));
        QCOMPARE(modeOf(folder), modeBefore);
        const QStringList severe = capture.messages(LogLevel::Severe);
        QCOMPARE(severe.size(), 1);
        QVERIFY2(severe.first().startsWith(QStringLiteral("Running without the single-instance channel: ")),
                 qPrintable(severe.first()));
#endif
    }

    // A process of another account that reaches the socket (through a hole
    // in the file rights) is cut off before anything is read.
    void serverDropsAPeerOfAnotherAccount()
    {
#ifdef _WIN32
        QSKIP("the pipe's access list admits this user alone");
#else
        const std::optional<Account> other = nobody();
        if (!isRoot() || !other) {
            QSKIP("needs root and the account nobody");
        }
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        CallLog log;
        SingleInstanceChannel channel(name);
        QCOMPARE(channel.listen(), ListenResult::listening);
        channel.setHandler(log.handler());
        // Opens the folder for passage and, below, the socket for connecting. With the file rights
        // out of the way, the check of the peer's account is what remains.
        QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0777), 0);
        LogCapture capture(QStringLiteral("[instance] "));

        const sockaddr_un address = socketAddress(name);
        // Static storage lets the lambda use the array without capturing it. The size passed on
        // leaves out the terminating zero.
        static const char line[] = "{\"v\":1,\"method\":\"showMainWindow\"}\n";
        const pid_t pid = forkAs(*other, [&address] { return impostorClient(address, line, sizeof(line) - 1); });
        // -1 stands for no exit code and matches none of the child's results. The expected one
        // means that the server hung up without sending anything.
        QCOMPARE(waitForExit(pid).value_or(-1), int(childAsExpected));
        // Gives a call that might still be queued its chance to reach the log before the log is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(log.calls.isEmpty());
        const QStringList severe = capture.messages(LogLevel::Severe);
        QCOMPARE(severe.size(), 1);
        // The message names the peer by user and process id; the latter is the id fork returned
        // for the child.
        QCOMPARE(severe.first(),
                 QStringLiteral("Dropped a connection of another account to the single-instance channel: user id ") +
                     QString::number(other->user) + QStringLiteral(", process ") + QString::number(pid));

        // The user's own later starts still get through.
        QVERIFY(handOver(name, {QStringLiteral("showMainWindow"), {}}));
        QTRY_COMPARE(log.calls.size(), 1);
#endif
    }

    // A later start hands nothing to a server of another account that took
    // the name.
    void clientHandsNothingToAServerOfAnotherAccount()
    {
#ifdef _WIN32
        QSKIP("runs a server as another account");
#else
        const std::optional<Account> other = nobody();
        if (!isRoot() || !other) {
            QSKIP("needs root and the account nobody");
        }
        Impostor impostor;
        QVERIFY(impostor.start(*other));
        LogCapture capture(QStringLiteral("[instance] "));

        // Called directly and not through the client thread: the server is another process, so
        // this event loop has nothing to serve.
        QVERIFY(!SingleInstanceChannel::sendToRunning(
            impostor.path, {QStringLiteral("openDeepLink"), QStringLiteral("zephrin-kiosk:secret")}));
        // The impostor took a connection and read it to its end without getting a byte, so the
        // refusal came before the call was written.
        QCOMPARE(waitForExit(impostor.pid).value_or(-1), int(childAsExpected));
        const QStringList severe = capture.messages(LogLevel::Severe);
        QCOMPARE(severe.size(), 1);
        // Only the start is compared; what the message adds after the user id is left open.
        QVERIFY2(severe.first().startsWith(
                     QStringLiteral("Not handing the call to a single-instance channel of another account: user id ") +
                     QString::number(other->user)),
                 qPrintable(severe.first()));
#endif
    }

    // A name served by another account is no kiosk of this user: the start
    // runs without the channel instead of handing its call over and ending.
    void nameServedByAnotherAccountIsNoKiosk()
    {
#ifdef _WIN32
        QSKIP("runs a server as another account");
#else
        const std::optional<Account> other = nobody();
        if (!isRoot() || !other) {
            QSKIP("needs root and the account nobody");
        }
        Impostor impostor;
        QVERIFY(impostor.start(*other));
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("kiosk"));
        // A listening socket goes on serving after its file is renamed. The name now lies in a
        // folder of this user's own, which leaves the account of the server as what is wrong.
        QVERIFY(QFile::rename(impostor.path, name));
        LogCapture capture(QStringLiteral("[instance] "));

        SingleInstanceChannel channel(name);
        // The result must differ from anotherRuns, on which a start would hand its call over and
        // end.
        QCOMPARE(channel.listen(), ListenResult::failed);
        // The channel's look at the name reached the impostor as a connection that carried no
        // data.
        QCOMPARE(waitForExit(impostor.pid).value_or(-1), int(childAsExpected));
        const QStringList severe = capture.messages(LogLevel::Severe);
        QCOMPARE(severe.size(), 1);
        QVERIFY2(severe.first().startsWith(QStringLiteral(
                     "Running without the single-instance channel: the name is served by another account (user id ")),
                 qPrintable(severe.first()));
#endif
    }
};

QTEST_GUILESS_MAIN(SingleInstanceChannelTest)
#include "single_instance_channel_test.moc"
