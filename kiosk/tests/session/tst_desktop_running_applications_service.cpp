/*
 * Checks how entries from the host become the list of running programs, and how that list is
 * polled and its programs quit. A fake channel supplies entries, icons and failures and records
 * the calls made to it; run() waits for the service's coroutines, while spies watch the signals
 * for new lists and failed listings. Tests that need an ignore rule write settings.ini into the
 * shared temporary folder, and the others name a file that does not exist. Failures are checked
 * through the captured log.
 */
#include "fake_running_applications_channel.h"
#include "log_capture.h"
#include "services/desktop_running_applications_service.h"

#include <QCoro/QCoroTask>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// waitFor() runs an event loop until the task ends, so a test can treat a coroutine as a plain
// call. A Task can only be moved, hence the std::move.
template <typename T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// Keeps the order of the list, so comparing names also checks the sorting.
QStringList names(const QList<RunningApplication> &applications)
{
    QStringList result;
    for (const RunningApplication &application : applications) {
        result.append(application.name);
    }
    return result;
}

} // namespace

class TestDesktopRunningApplicationsService : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Overwrites the same file at each call. The QFile closes when the function returns, so the
    // content is on disk before the path is used.
    QString ignoredFile(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qFatal("cannot write the test file");
        }
        file.write(content);
        return path;
    }

private slots:
    void listAppliesIgnoreRuleAndSortsByName()
    {
        FakeRunningApplicationsChannel channel;
        // Two entries have to disappear. NOTEPAD.EXE matches notepad.exe because case does not
        // count, and tools/calc.exe matches the quoted D:\x\calc.exe because only the file name is
        // compared. The program called "calc" stays, as the rule looks at the icon id and not at
        // the name.
        channel.entries = {
            FakeRunningApplicationsChannel::entry(1, QStringLiteral("beta"), QStringLiteral("C:\\Apps\\beta.exe")),
            FakeRunningApplicationsChannel::entry(2, QStringLiteral("Notepad"), QStringLiteral("C:\\W\\NOTEPAD.EXE")),
            FakeRunningApplicationsChannel::entry(3, QStringLiteral("Alpha"), QStringLiteral("/usr/bin/alpha")),
            FakeRunningApplicationsChannel::entry(4, QStringLiteral("calc")), // no iconId: never hidden
            FakeRunningApplicationsChannel::entry(5, QStringLiteral("Zed"), QStringLiteral("tools/calc.exe")),
        };
        DesktopRunningApplicationsService service(
            channel, ignoredFile("[general]\nignoredapplications=notepad.exe, \"D:\\x\\calc.exe\"\n"));
        QCOMPARE(names(run(service.list())), (QStringList{"Alpha", "beta", "calc"}));
    }

    void ignoredFileIsReadForEveryListing()
    {
        FakeRunningApplicationsChannel channel;
        channel.entries = {FakeRunningApplicationsChannel::entry(1, QStringLiteral("A"), QStringLiteral("a.exe"))};
        const QString path = m_dir.filePath(QStringLiteral("changing.ini"));
        DesktopRunningApplicationsService service(channel, path);
        QCOMPARE(run(service.list()).size(), 1); // no file: nothing hidden
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The service is the same object as before, so a rule cached from the first listing would
        // still show the program. The key stands before any section header, which the reader
        // accepts.
        file.write("ignoredapplications=A.EXE");
        file.close();
        QCOMPARE(run(service.list()).size(), 0);
    }

    void malformedEntriesAreSkippedWithOneWarningEach()
    {
        LogCapture log;
        FakeRunningApplicationsChannel channel;
        // A pid has to be a number: the text "7" is refused and not converted.
        QVariantMap stringPid{{QStringLiteral("pid"), QStringLiteral("7")}, {QStringLiteral("name"), QStringLiteral("x")}};
        QVariantMap emptyName{{QStringLiteral("pid"), 8}, {QStringLiteral("name"), QString()}};
        // Three of these entries are unusable but two warnings are expected below, so one of them
        // is dropped without a log line.
        channel.entries = {stringPid, emptyName, QVariant(42), FakeRunningApplicationsChannel::entry(9, QStringLiteral("ok"))};
        DesktopRunningApplicationsService service(channel, m_dir.filePath(QStringLiteral("none.ini")));
        const QList<RunningApplication> applications = run(service.list());
        QCOMPARE(names(applications), QStringList{"ok"});
        QCOMPARE(applications.first().pid, 9);
        int warnings = 0;
        for (const LogRecord &record : log.records()) {
            if (record.message.startsWith(QStringLiteral("[runningApps] Ignoring malformed running application entry: "))) {
                ++warnings;
            }
        }
        QCOMPARE(warnings, 2);
        // The entry is logged as JSON; QVariantMap sorts its keys, so name comes before pid
        // whatever the order of insertion.
        QVERIFY(log.containsPrefix(LogLevel::Warning,
                                   QStringLiteral("[runningApps] Ignoring malformed running application entry: {\"name\":\"x\",\"pid\":\"7\"}")));
    }

    void iconsAreCachedAndFailedIconsNotRetried()
    {
        LogCapture log;
        FakeRunningApplicationsChannel channel;
        channel.entries = {FakeRunningApplicationsChannel::entry(1, QStringLiteral("A"), QStringLiteral("a")),
                           FakeRunningApplicationsChannel::entry(2, QStringLiteral("B"), QStringLiteral("b"))};
        channel.icons.insert(QStringLiteral("a"), QByteArray("png-a"));
        // The icon of b fails, but its program must still be listed, only without an icon.
        channel.failingIcons.insert(QStringLiteral("b"));
        DesktopRunningApplicationsService service(channel, m_dir.filePath(QStringLiteral("none.ini")));
        const QList<RunningApplication> first = run(service.list());
        QCOMPARE(first.at(0).icon, std::optional<QByteArray>(QByteArray("png-a")));
        QCOMPARE(first.at(1).icon, std::nullopt);
        QVERIFY(log.containsPrefix(LogLevel::Warning, QStringLiteral("[runningApps] Failed to get the icon of b")));
        // The second listing must add no icon requests: a failed icon is remembered just like a
        // loaded one, or each poll would ask and warn again.
        run(service.list());
        QCOMPARE(channel.iconRequests, (QStringList{"a", "b"}));
    }

    void pollingRunsOnlyWhileListened()
    {
        FakeRunningApplicationsChannel channel;
        channel.entries = {FakeRunningApplicationsChannel::entry(1, QStringLiteral("A"))};
        DesktopRunningApplicationsService service(channel, m_dir.filePath(QStringLiteral("none.ini")), 5ms);
        QSignalSpy lists(&service, &RunningApplicationsService::applicationsChanged);
        // Four intervals of 5 ms without a listener, long enough for a wrongly started timer to
        // show.
        QTest::qWait(20);
        QCOMPARE(channel.listCalls, 0);
        QVERIFY(!service.isPolling());

        service.addListener();
        // The first listing starts inside addListener(), so a new listener need not wait a whole
        // interval for data.
        QCOMPARE(channel.listCalls, 1); // at once
        service.addListener();
        QTRY_VERIFY(channel.listCalls >= 3);
        QVERIFY(lists.size() >= 3);
        QCOMPARE(lists.first().first().value<QList<RunningApplication>>().size(), 1);

        // Listeners are counted: two were added, so polling has to survive the first removal and
        // stop at the second.
        service.removeListener();
        QVERIFY(service.isPolling()); // one listener left
        service.removeListener();
        QVERIFY(!service.isPolling());
        // The count is taken after polling stopped, and six intervals later it must be the same.
        const int calls = channel.listCalls;
        QTest::qWait(30);
        QCOMPARE(channel.listCalls, calls);

        service.addListener();
        // Exactly one more call: a listener that comes after a pause starts polling again with an
        // immediate listing.
        QCOMPARE(channel.listCalls, calls + 1);
        service.removeListener();
    }

    void listingFailureGoesToTheStream()
    {
        LogCapture log;
        FakeRunningApplicationsChannel channel;
        channel.listFails = true;
        DesktopRunningApplicationsService service(channel, m_dir.filePath(QStringLiteral("none.ini")), 1h);
        QSignalSpy failures(&service, &RunningApplicationsService::applicationsFailed);
        QSignalSpy lists(&service, &RunningApplicationsService::applicationsChanged);
        // This object does the listening and so triggers the listing. It is created after the
        // spies, so they cannot miss the failure, and the hour-long interval leaves room for just
        // one.
        RunningApplicationsListening listening(service);
        QTRY_COMPARE(failures.size(), 1);
        QCOMPARE(lists.size(), 0);
        QVERIFY(log.containsPrefix(LogLevel::Warning, QStringLiteral("[runningApps] Failed to list running applications")));
    }

    void quitFailuresAreLoggedNotPassedOn()
    {
        LogCapture log;
        FakeRunningApplicationsChannel channel;
        channel.failingQuits.insert(3);
        DesktopRunningApplicationsService service(channel, m_dir.filePath(QStringLiteral("none.ini")));
        // The task ends normally although the host refuses, so callers learn of the failure only
        // from the log.
        run(service.quit(RunningApplication{3, QStringLiteral("Editor"), std::nullopt, std::nullopt}));
        QCOMPARE(channel.quitRequests, QList<int>{3});
        QVERIFY(log.containsPrefix(LogLevel::Warning, QStringLiteral("[runningApps] Failed to quit Editor")));
    }

    void quitAllQuitsAFreshListInOrder()
    {
        LogCapture log;
        FakeRunningApplicationsChannel channel;
        // The names are chosen so that sorting changes the order: "a" with pid 2 comes before "b"
        // with pid 1. The hidden program must not be quit, as the user never sees it in the list.
        channel.entries = {FakeRunningApplicationsChannel::entry(1, QStringLiteral("b"), QStringLiteral("b.exe")),
                           FakeRunningApplicationsChannel::entry(2, QStringLiteral("a")),
                           FakeRunningApplicationsChannel::entry(3, QStringLiteral("hidden"), QStringLiteral("h.exe"))};
        channel.failingQuits.insert(2);
        DesktopRunningApplicationsService service(channel, ignoredFile("ignoredapplications=h.exe"));
        run(service.quitAll());
        // Pid 2 fails first and pid 1 is still asked, so one refusal does not end the round.
        QCOMPARE(channel.quitRequests, (QList<int>{2, 1}));

        // When the listing itself fails there is nothing to quit; quitAll() logs this and returns
        // normally.
        channel.listFails = true;
        run(service.quitAll());
        QVERIFY(log.containsPrefix(LogLevel::Warning, QStringLiteral("[runningApps] Failed to quit all applications")));
    }
};

// No window is involved, so a core application is enough; its event loop serves the timers and
// coroutines.
QTEST_GUILESS_MAIN(TestDesktopRunningApplicationsService)
#include "tst_desktop_running_applications_service.moc"
