// The Windows host as the kiosk uses it, against Wine's real Win32 calls:
// user name, toasts, running programs, session switches, the registry
// configuration and its watch, the log folder, the tray theme and the
// display language.
#include "diagnostics/logging/logging.h"
#include "diagnostics/logging/prefix_logger.h"
#include "locale_resolution.h"
#include "services/config/zpcld_configuration_service_factory.h"
#include "services/native_channel.h"
#include "services/platform/user_folders.h"
#include "services/windows/windows_desktop_host.h"
#include "services/windows/windows_local_notifications_service.h"
#include "services/windows/windows_running_applications_channel.h"
#include "services/windows/windows_session_switch_channel.h"
#include "session_switch_watch.h"
#include "started_program.h"
#include "tray_theme_probe.h"
#include "tray_toasts.h"
#include "wine_detection.h"
#include "zpcld/listener_owner/listener_owner_decision.h"
#include "zpcld/listener_owner/listener_owner_lookup.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTest>

#include <windows.h>
#include <shellapi.h>
#include <wtsapi32.h>

namespace {

// Names the 32-bit registry view by its path. The registry test deletes this whole tree under
// HKEY_LOCAL_MACHINE before and after its run, so no configuration stored there outlives it.
constexpr wchar_t configurationKey[] = L"SOFTWARE\\WOW6432Node\\Zephrin\\WinClient";

// Runs a task to its end on the event loop, with a watchdog.
template <typename T>
T await(QCoro::Task<T> task)
{
    // An optional, so that T needs no default constructor and stays empty when the task throws.
    std::optional<T> result;
    std::exception_ptr failure;
    bool done = false;
    // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own frame,
    // while captures would live in this temporary closure, which is gone after the statement. The
    // task starts at once and goes on after the returned handle is dropped, so the flag is the
    // sign that it ended.
    [](QCoro::Task<T> inner, std::optional<T> *out, std::exception_ptr *error, bool *finished) -> QCoro::Task<> {
        try {
            out->emplace(co_await std::move(inner));
        } catch (...) {
            *error = std::current_exception();
        }
        *finished = true;
    }(std::move(task), &result, &failure, &done);
    // Waiting here keeps the event loop running, which the task needs to be resumed on this
    // thread. The flag is set last, after the value or the error has been stored.
    if (!QTest::qWaitFor([&done] { return done; }, 30000)) {
        throw std::runtime_error("the task did not end within 30 s");
    }
    // The task's own exception goes on to the caller, which is how the tests that expect a
    // PlatformException get to see it.
    if (failure) {
        std::rethrow_exception(failure);
    }
    return std::move(*result);
}

// A task without a value cannot fill the template's optional, so it is wrapped in one that returns
// true and goes through the same wait and error path.
void await(QCoro::Task<> task)
{
    await([](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(task)));
}

// Also works right after the key's tree was deleted, because the call creates the missing key. The
// tests build on that when they start from an empty tree.
bool setDword(HKEY root, const wchar_t *key, const wchar_t *name, DWORD value)
{
    return RegSetKeyValueW(root, key, name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}

QString systemFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // The length is given explicitly; a failed call returns 0 and so gives an empty text.
    return QString::fromWCharArray(folder, static_cast<int>(length));
}

// The channel's entry for the program with `pid`, once its window is listed;
// empty when it does not show up.
QVariantMap waitUntilListed(WindowsRunningApplicationsChannel &channel, DWORD pid)
{
    QVariantMap entry;
    const bool listed = QTest::qWaitFor(
        [&] {
            // Every round asks for a new list, since the window appears some time after the
            // process starts. The listing also matters to the channel: it quits only programs from
            // its last list, so a test has to pass here before it calls quitApplication.
            for (const QVariant &listed : await(channel.listRunningApplications())) {
                if (listed.toMap().value(QStringLiteral("pid")).toUInt() == pid) {
                    entry = listed.toMap();
                    return true;
                }
            }
            return false;
        },
        20000);
    // The time-out is told by an empty map, which callers check before they use the entry.
    return listed ? entry : QVariantMap();
}

} // namespace

class TestWindowsHost : public QObject {
    Q_OBJECT

private slots:
    // Both loopback families are tried, as an IPv4 and an IPv6 listener have different address
    // forms to be matched.
    void ownListenerIsTrustedAsTheDaemon_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4") << QStringLiteral("127.0.0.1");
        QTest::newRow("IPv6") << QStringLiteral("::1");
    }

    void ownListenerIsTrustedAsTheDaemon()
    {
        QFETCH(QString, address);
        QTcpServer server;
        // Port 0 lets the system choose a free port, so the lookup by that port finds this test's
        // listener and no other.
        QVERIFY(server.listen(QHostAddress(address), 0));
        const std::unique_ptr<ListenerOwnerLookup> lookup = createSystemListenerOwnerLookup();
        const QStringList trusted = lookup->trustedOwnerIds();

        const QList<TcpListener> listeners = lookup->listenersOn(server.serverPort());
        const ListenerOwnerDecision decision =
            ListenerOwnerDecision::decide(listeners, QHostAddress(address), server.serverPort(), trusted);

        // The test process itself holds the port, so its own user must come back as the owner. The
        // trusted list has two ids in a fixed order: the system account first, the current user
        // last.
        QCOMPARE(listeners.size(), 1);
        QVERIFY2(decision.allowed, qPrintable(decision.owner));
        QCOMPARE(trusted.size(), 2);
        QCOMPARE(listeners.first().owner.id, trusted.last());
        if (isRunningUnderWine()) {
            // The host's Unix user, as its kernel's tables name it.
            QCOMPARE(trusted.first(), QStringLiteral("0"));
            // Under Wine the ids are Unix user ids and the name is built from the id: a user with
            // id 1000 is expected as "1000" with the name "uid 1000".
            QCOMPARE(listeners.first().owner.name, QStringLiteral("uid ") + trusted.last());
            return;
        }
        QVERIFY(listeners.first().owner.id.startsWith(QStringLiteral("S-1-5-")));
        QVERIFY(!listeners.first().owner.name.isEmpty());
        // The well-known SID of the LocalSystem account, the counterpart of root's id 0 in the
        // Wine branch.
        QCOMPARE(trusted.first(), QStringLiteral("S-1-5-18"));
    }

    void userNameIsTheAccountName()
    {
        WindowsDesktopHost host;
        const QString name = await(host.platform().getLoggedInUserName());
        QVERIFY(!name.isEmpty());
        // The environment is a second source for the name, independent of the call under test.
        QCOMPARE(name, qEnvironmentVariable("USERNAME"));
    }

    void toastsAreListedCancelledAndClickedThroughTheNativeChannel()
    {
        NativeChannel channel;
        WindowsLocalNotificationsService service(channel, QStringLiteral("Kiosk host test"));
        QList<int> opened;
        // The handler only records the ids, so the checks below can tell both which toast was
        // opened and how often.
        service.init([&opened](int id) { opened << id; });

        await(service.showNotification(7, QStringLiteral("Harbourline IT"), QStringLiteral("First")));
        await(service.showNotification(8, QStringLiteral("Harbourline IT"), QStringLiteral("Second")));
        await(service.showNotification(9, QStringLiteral("Harbourline IT"), QStringLiteral("Third")));
        // The toasts are listed in the order they were shown. The first is the one on display, so
        // the click below, which carries no toast id, has to open 7 and leave 8 and 9.
        QCOMPARE(await(service.getActiveNotifications()), (QList<int>{7, 8, 9}));

        // The shell's message for a click on the displayed balloon.
        SendMessageW(service.toasts().window(), TrayToasts::callbackMessage, 0,
                     MAKELPARAM(NIN_BALLOONUSERCLICK, TrayToasts::iconId));
        QCOMPARE(opened, QList<int>{7});
        QCOMPARE(await(service.getActiveNotifications()), (QList<int>{8, 9}));

        // Cancels a toast that still waits behind 8. After that 8 is the one on display, and it is
        // the one the time-out below takes away.
        await(service.cancelNotification(9));
        QCOMPARE(await(service.getActiveNotifications()), QList<int>{8});

        // A balloon that times out is no longer shown; nothing is opened.
        SendMessageW(service.toasts().window(), TrayToasts::callbackMessage, 0,
                     MAKELPARAM(NIN_BALLOONTIMEOUT, TrayToasts::iconId));
        QCOMPARE(await(service.getActiveNotifications()), QList<int>{});
        // Still only the earlier click: neither the cancelled toast nor the timed-out one reached
        // the handler.
        QCOMPARE(opened, QList<int>{7});
    }

    void notepadIsListedWithItsPathAndIconAndClosesPolitely()
    {
        StartedProgram notepad((systemFolder() + QStringLiteral("\\notepad.exe")).toStdWString());
        QVERIFY(notepad.started());
        WindowsRunningApplicationsChannel channel;

        // Besides finding the entry, this puts the pid on the channel's last list, without which
        // quitApplication would throw.
        const QVariantMap entry = waitUntilListed(channel, notepad.pid());
        QVERIFY(!entry.isEmpty());
        QVERIFY(!entry.value(QStringLiteral("name")).toString().isEmpty());
        const QString iconId = entry.value(QStringLiteral("iconId")).toString();
        // The icon id is the path of the program's file. Case is ignored because Windows paths may
        // come back spelled either way.
        QVERIFY2(iconId.endsWith(QStringLiteral("\\notepad.exe"), Qt::CaseInsensitive), qPrintable(iconId));

        // The icon arrives as encoded PNG bytes. Bytes that cannot be decoded give a null image of
        // size 0 x 0, which fails the comparison.
        const QImage icon = QImage::fromData(await(channel.getApplicationIcon(iconId)), "PNG");
        QCOMPARE(icon.size(), QSize(32, 32));

        await(channel.quitApplication(static_cast<int>(notepad.pid())));
        // The quit request may return before the program has closed, so its end is waited for.
        QVERIFY(QTest::qWaitFor([&] { return notepad.hasEnded(); }, 20000));
    }

    void quittingNeedsTheProgramOfTheLastList()
    {
        StartedProgram notepad((systemFolder() + QStringLiteral("\\notepad.exe")).toStdWString());
        QVERIFY(notepad.started());
        WindowsRunningApplicationsChannel channel;
        const int pid = static_cast<int>(notepad.pid());

        // Not listed yet: the pid names nothing the kiosk has shown.
        QVERIFY_THROWS_EXCEPTION(PlatformException, await(channel.quitApplication(pid)));
        QVERIFY(!notepad.hasEnded());

        // Listed, then ended: the pid no longer names the listed program.
        QVERIFY(!waitUntilListed(channel, notepad.pid()).isEmpty());
        QVERIFY(TerminateProcess(notepad.process(), 0));
        // TerminateProcess returns before the process is gone, so its handle is waited on first.
        // While that handle is open Windows cannot give the pid to another program, so the refusal
        // below is about the ended program.
        QCOMPARE(WaitForSingleObject(notepad.process(), 20000), static_cast<DWORD>(WAIT_OBJECT_0));
        QVERIFY_THROWS_EXCEPTION(PlatformException, await(channel.quitApplication(pid)));
    }

    void quittingAProgramWithoutWindowsFails()
    {
        WindowsRunningApplicationsChannel channel;
        // A fresh channel has listed nothing, and 0 is not the pid of a program with windows.
        QVERIFY_THROWS_EXCEPTION(PlatformException, await(channel.quitApplication(0)));
    }

    void sessionChangesBecomeDeactivateAndActivate()
    {
        WindowsSessionSwitchChannel channel;
        QStringList calls;
        // Set before the first message, as each change is reported while SendMessageW runs.
        channel.setMethodCallHandler([&calls](const QString &method) { calls << method; });
        const HWND window = channel.watch().window();
        QVERIFY(window);
        // Six changes give four calls. The lock after the console disconnect adds no second
        // "deactivate", and the unlock and the remote connect at the end give one "activate"
        // between them. The messages go straight to the watch's window, so no real session is
        // switched.
        for (WPARAM change : {WTS_CONSOLE_DISCONNECT, WTS_SESSION_LOCK, WTS_CONSOLE_CONNECT, WTS_REMOTE_DISCONNECT,
                              WTS_SESSION_UNLOCK, WTS_REMOTE_CONNECT}) {
            SendMessageW(window, WM_WTSSESSION_CHANGE, change, 1);
        }
        QCOMPARE(calls, (QStringList{QStringLiteral("deactivate"), QStringLiteral("activate"),
                                     QStringLiteral("deactivate"), QStringLiteral("activate")}));
    }

    void registryConfigurationIsReadAndADebugLevelChangeDelivered()
    {
        // Starts from an empty tree; the result is ignored because the key may not exist.
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, configurationKey);
        QVERIFY(setDword(HKEY_LOCAL_MACHINE, configurationKey, L"kioskPort", 20777));
        QVERIFY(setDword(HKEY_LOCAL_MACHINE, configurationKey, L"debugLevel", 10));
        // A guard, because a failing check returns from the test at once. It is declared before
        // the source and the watch, so the keys are deleted after both are destroyed and no update
        // for that can arrive.
        const auto cleanup = qScopeGuard([] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, configurationKey); });

        auto source = createZpcldConfigurationService(
            std::make_shared<PrefixLogger>(getPrefixLogger(QStringLiteral("[config] "))));
        const ZpcldAppConfiguration read = await(source->getConfiguration());
        QCOMPARE(read.kioskPort, 20777);
        QCOMPARE(read.debugLevel, 10);

        QList<int> levels;
        auto watch = source->onUpdate([&levels](const ZpcldAppConfiguration &update) { levels << update.debugLevel; });
        // The watch first delivers the current configuration. Waiting for the 10 before writing
        // 100 keeps the two apart; otherwise the first delivery might already read the new value.
        QTRY_COMPARE_WITH_TIMEOUT(levels, QList<int>{10}, 10000);
        QVERIFY(setDword(HKEY_LOCAL_MACHINE, configurationKey, L"debugLevel", 100));
        QTRY_COMPARE_WITH_TIMEOUT(levels, (QList<int>{10, 100}), 10000);
    }

    // The service launcher's %ProgramData%\Zephrin is readable by users only
    // (Wine does not enforce that): the kiosk's log goes to the user's own folder.
    // Wine has no location service: the request answers "location off" at
    // once, without waiting for the time-out.
    void positionRequestWithoutLocationServiceAnswersServiceOffAtOnce()
    {
        if (!isRunningUnderWine()) {
            QSKIP("Windows has a location service");
        }
        WindowsDesktopHost host;
        QCoro::Task<KioskLocation> request = host.location().getCurrentPosition();
        // The task runs up to its first real wait when called. Being ready here, before any event
        // was processed, shows that it did not wait at all.
        QVERIFY(request.isReady());
        // The error was stored in the finished task and comes out only when the task is awaited.
        QVERIFY_THROWS_EXCEPTION(NoGeolocationService, await(std::move(request)));
    }

    void logFileGoesToTheUsersLocalApplicationDataFolder()
    {
        const QString folder = userLogFolder();
        QCOMPARE(QDir::fromNativeSeparators(folder),
                 QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")) + QStringLiteral("/Zephrin/logs"));
        // Old logs are removed, so the line found below must come from this run.
        QDir(folder).removeRecursively();
        const QString launcherLog =
            QDir::fromNativeSeparators(qEnvironmentVariable("ProgramData")) + QStringLiteral("/Zephrin/kiosk.log");
        // Removed first, so that finding no such file at the end means this run did not write it.
        QFile::remove(launcherLog);

        setupLoggingToFile(10, true, folder);
        getPrefixLogger(QStringLiteral("[host test] ")).i(QStringLiteral("written under Windows"));
        // Logging has to be ended before the file is read, as the line may not have been written
        // until then.
        await(quitLogging());
        QFile log(folder + QStringLiteral("/kiosk.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("INFO Kiosk - [host test] written under Windows"));
        QVERIFY(!QFile::exists(launcherLog));
    }

    void trayThemeFollowsTheUsersRegistry()
    {
        const wchar_t *personalize = TrayThemeProbe::personalizeKey;
        RegDeleteTreeW(HKEY_CURRENT_USER, personalize);
        QVERIFY(setDword(HKEY_CURRENT_USER, personalize, L"SystemUsesLightTheme", 1));
        const auto cleanup = qScopeGuard([personalize] { RegDeleteTreeW(HKEY_CURRENT_USER, personalize); });

        WindowsDesktopHost host;
        const TrayTheme theme = host.trayTheme();
        QCOMPARE(theme.platform, TrayPlatform::windows);
        // The argument is the opposite of what the registry says, here and in the check after the
        // change, so a result taken from the argument would fail.
        QCOMPARE(theme.taskbarDark(Brightness::dark), false);

        int changes = 0;
        const TrayTheme::Watches watches = theme.startWatches([&changes] { ++changes; });
        QCOMPARE(watches.size(), std::size_t(2));
        QVERIFY(setDword(HKEY_CURRENT_USER, personalize, L"SystemUsesLightTheme", 0));
        // A lower bound, as one write may be reported more than once.
        QTRY_VERIFY_WITH_TIMEOUT(changes >= 1, 10000);
        QCOMPARE(theme.taskbarDark(Brightness::light), true);

        // The watch goes on after a change.
        const int seen = changes;
        QVERIFY(setDword(HKEY_CURRENT_USER, personalize, L"SystemUsesLightTheme", 1));
        QTRY_VERIFY_WITH_TIMEOUT(changes > seen, 10000);
    }

    void displayLanguageResolvesToAKioskLanguage()
    {
        WindowsDesktopHost host;
        const std::optional<QString> language = host.displayLanguage();
        QVERIFY(language && !language->isEmpty());
        // English unless the environment says otherwise: a run under another display language
        // names the expected one in this variable.
        const QString expected = qEnvironmentVariable("ZP_EXPECTED_KIOSK_LANGUAGE", QStringLiteral("en"));
        QCOMPARE(resolveLocale(language).languageCode, expected);
    }
};

// Runs with a QCoreApplication only; decoding the icon needs no more, as QImage works without a
// GUI application.
QTEST_GUILESS_MAIN(TestWindowsHost)
#include "tst_windows_host.moc"
