// The real kiosk program on an X server of its own, against the simulated
// daemon: closing its window the way a window manager asks
// (WM_DELETE_WINDOW) hides the window and the program goes on.
#include "private_x_display.h"
#include "zpcld_simulator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Adds to the private display what a window manager and its user would do: look for a program's
// windows and ask one to close.
class XServer : public PrivateXDisplay {
public:
    XServer()
        : PrivateXDisplay(QStringLiteral("1280x800"))
    {
    }

    // The shown top-level windows of a process.
    QStringList visibleWindowsOf(qint64 pid) const
    {
        QProcess search;
        // The rest of the environment is kept so that xdotool is found on the usual path. Only
        // DISPLAY is replaced, which points the search at the private server and not at the
        // desktop the tests are run from.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name());
        search.setProcessEnvironment(environment);
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(pid)});
        search.waitForFinished(10000);
        // The tool prints one window id per line. Skipping empty parts drops the piece after the
        // last line break, so no output gives an empty list and not a list with one empty string.
        return QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Each answer of xdotool is looked at once: a search that meets a window
    // going away mid-way answers nothing, and a condition asked twice (as
    // QTRY_VERIFY asks it) could see the windows, then not.
    bool waitForVisibleWindows(qint64 pid, QStringList *windows, int timeoutMs) const
    {
        // The assignment inside the condition keeps the very answer that ended the wait, so on
        // true the caller holds a non-empty list without a second search. On a timeout the list is
        // empty.
        return QTest::qWaitFor([&] { return !(*windows = visibleWindowsOf(pid)).isEmpty(); }, timeoutMs);
    }

    bool waitForNoVisibleWindow(qint64 pid, int timeoutMs) const
    {
        return QTest::qWaitFor([&] { return visibleWindowsOf(pid).isEmpty(); }, timeoutMs);
    }

    // What a window manager sends when the user closes a window.
    void sendDeleteWindow(quint32 window)
    {
        // Zeroed first, so the data words not set below go out as 0. Format 32 makes the server
        // treat the data as 32-bit words: the first names the protocol, the second is the time
        // stamp.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the event to the client that created the
        // window, here the kiosk. The window is only asked to close, and the kiosk decides what
        // that means.
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        // xcb collects requests in a buffer. Without the flush the message could stay there while
        // the test waits for the window to go.
        xcb_flush(m_connection);
    }
};

// One kiosk process with a folder of its own for settings, log and data. The process is declared
// after the folder and so is destroyed before it.
struct Kiosk {
    QTemporaryDir folder;
    QProcess process;

    // The file is written anew each time, so the port has to be given again even when only the
    // level changes. Port 5000 and level 100 give a [General] section with kioskPort=5000 and
    // debugLevel=100. Called on a running kiosk, this is the administrator's edit.
    void writeSettings(quint16 port, int debugLevel)
    {
        QFile ini(folder.filePath(QStringLiteral("kiosk.ini")));
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write("[General]\nkioskPort=" + QByteArray::number(port) + "\ndebugLevel="
                      + QByteArray::number(debugLevel) + "\n");
            ini.close();
        }
    }

    // Gives an empty string while the log does not exist yet, so it can be polled from the moment
    // of the start. The path follows from XDG_STATE_HOME as set in start().
    QString log() const
    {
        QFile file(folder.filePath(QStringLiteral("state/Zephrin/kiosk.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void start(const XServer &display, quint16 port, const QString &runtimeFolder)
    {
        // The settings have to be in place before the process starts, since the kiosk learns the
        // daemon's port from them.
        writeSettings(port, 10);
        const QString ini = folder.filePath(QStringLiteral("kiosk.ini"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An inherited platform choice, "offscreen" for example, or a Wayland session could keep
        // Qt from opening its windows on the private X server, where the tests look for them.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("ZEPHRIN_KIOSK_CONFIG"), ini);
        // State, data, configuration and cache all go to the temporary folder, so a run neither
        // sees nor changes the files of the user who starts the tests.
        environment.insert(QStringLiteral("XDG_STATE_HOME"), folder.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        // The runtime folder comes from the caller, unlike the four above: two kiosks given the
        // same one belong to one session although their other folders differ.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KIOSK_BINARY), {});
    }

    // Runs before the members are destroyed. Waiting after the kill makes sure the process is gone
    // before its folder is removed, also when a failed check leaves the test early.
    ~Kiosk()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

class TestKioskProgramWindow : public QObject {
    Q_OBJECT

private slots:
    void closeHidesAndASecondStartBringsTheWindowBack()
    {
        XServer display;
        if (!display.isRunning()) {
            QSKIP("no Xvfb");
        }
        ZpcldSimulator daemon;
        // Port 0 lets the system choose a free port, which is why the kiosk is told daemon.port().
        // The daemon listens and has its scenario before the kiosk can connect.
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/minimal.json")));
        QTemporaryDir session;

        Kiosk first;
        first.start(display, daemon.port(), session.path());
        QStringList windows;
        QVERIFY(display.waitForVisibleWindows(first.process.processId(), &windows, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(daemon.clientCount() == 1, 30000);

        // A search by process id may find more than one window, so each one found gets the
        // request.
        for (const QString &window : std::as_const(windows)) {
            display.sendDeleteWindow(window.toUInt());
        }
        QVERIFY(display.waitForNoVisibleWindow(first.process.processId(), 10000));
        // An exit set off by the closing would come a little after the window is gone. The pause
        // gives it time to show before the state is checked.
        QTest::qWait(200);
        QCOMPARE(first.process.state(), QProcess::Running);

        // Still linked: an announcement makes the hidden kiosk ask again.
        const qsizetype received = daemon.receivedMessages().size();
        daemon.sendNewUserNotifications();
        // Any growth is enough, since the number of requests that follow an announcement is not
        // what is tested.
        QTRY_VERIFY_WITH_TIMEOUT(daemon.receivedMessages().size() > received, 10000);
        QCOMPARE(daemon.clientCount(), 1);

        Kiosk second;
        // The same session folder as the first kiosk, but settings and state of its own. This
        // start is expected to end by itself with code 0.
        second.start(display, daemon.port(), session.path());
        QVERIFY(second.process.waitForFinished(30000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        // The search uses the first process's id, so what has to appear is the window of the kiosk
        // that was hidden, not one opened by the second start.
        QVERIFY(display.waitForVisibleWindows(first.process.processId(), &windows, 10000));
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    // An administrator raises "debugLevel" while the kiosk runs: its log
    // takes the finest lines within about a second, without a restart.
    void runningKioskFollowsAChangedDebugLevel()
    {
        XServer display;
        if (!display.isRunning()) {
            QSKIP("no Xvfb");
        }
        ZpcldSimulator daemon;
        QVERIFY(daemon.listen(0));
        QVERIFY(daemon.loadScenarioFile(QStringLiteral(ZPCLD_SIM_SCENARIO_DIR "/minimal.json")));
        QTemporaryDir session;
        Kiosk kiosk;
        kiosk.start(display, daemon.port(), session.path());
        QTRY_VERIFY_WITH_TIMEOUT(daemon.clientCount() == 1, 30000);
        // Counts over the whole log so far, so lines from earlier phases stay in the number. The
        // last check therefore compares two counts and does not expect 0.
        const auto finestLines = [&kiosk] { return kiosk.log().count(QStringLiteral(" FINEST ")); };
        // Gives the kiosk something to log at the finest level. The INFO line checked below shows
        // that the log is written at all, without which a count of 0 would mean nothing.
        daemon.pushControllerState();
        QTest::qWait(300);
        QVERIFY(kiosk.log().contains(QStringLiteral(" INFO ")));
        QCOMPARE(finestLines(), 0);

        kiosk.writeSettings(daemon.port(), 100);
        // The comma expression pushes a new state at each poll and then counts. One push before
        // the wait could arrive while the old level still holds and leave no finest line to find.
        QTRY_VERIFY_WITH_TIMEOUT((daemon.pushControllerState(), finestLines() > 0), 10000);
        QCOMPARE(kiosk.process.state(), QProcess::Running);

        // And back: no further finest lines.
        kiosk.writeSettings(daemon.port(), 10);
        // Longer than the second or so the kiosk needs to notice the change. Only then is the
        // count taken as the base, because finest lines may still be written until the new level
        // is read.
        QTest::qWait(2500);
        const int settled = finestLines();
        daemon.pushControllerState();
        QTest::qWait(500);
        QCOMPARE(finestLines(), settled);
    }
};

QTEST_GUILESS_MAIN(TestKioskProgramWindow)
#include "tst_kiosk_program_window.moc"
