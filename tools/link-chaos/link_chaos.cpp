// Chaos run of the kiosk's daemon link: the real ZpcldServerApi and the real
// home screen (state object, models and QML window, offscreen) in this
// process, against a zpcld-sim process on loopback that this program drives
// through its command input and kills and starts again on the same port.
//
//   QT_QPA_PLATFORM=offscreen link-chaos --sim <zpcld-sim> --scenario <file>
//                                        [--cycles 1000] [--seed 1] [--time-limit 300]
//
// Each cycle waits for a connection with its first controller state, may
// mark a fileset pending, injects one fault and then drops the connection at
// a random moment. Checked throughout: a UI probe (a 10 ms timer of this
// event loop) is never late by more than 100 ms; each reconnection comes
// within 4 seconds (an immediate reconnect, or the 3-second retry after a
// refused connect); no fileset is left pending after a drop; resident memory
// of the last hundred cycles is within 5 % of the first hundred.
// Questions time out after 500 ms here instead of 10 seconds.

#include "diagnostics/logging/logging.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "services/platform/fakes/fake_fast_user_switch_channel.h"
#include "services/platform/fakes/fake_ip_address_finder.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "services/platform/fakes/fake_location_service.h"
#include "services/platform/fakes/fake_open_url_service.h"
#include "support/fake_configuration_service.h"
#include "support/headless_kiosk.h"
#include "zpcld/frames/zpcld_kiosk_message_writer.h"
#include "zpcld/link/zpcld_server_api.h"
#include "zpcld/server_api_exception.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Subtracted from the gap between two ticks to get a tick's lateness, so an unhindered tick counts
// as about 0 ms late.
constexpr auto probeInterval = 10ms;
constexpr qint64 probeLimitMs = 100;
constexpr qint64 reconnectLimitMs = 4000;

// Reads the VmRSS line that Linux keeps for this process. Returns 0 when the file cannot be opened
// or has no such line; the growth formula at the end of main checks for that before it divides.
qint64 residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // Cuts off the six characters of "VmRSS:" and takes the first word of the rest, so
            // "VmRSS:   51200 kB" gives 51200.
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return 0;
}

// Processor time of the calling thread alone, so it has to be called on the UI thread to say
// anything about it. Only differences between two calls matter. 2 s and 345678901 ns give 2345.
qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Spins the event loop until the condition holds or the time is up.
bool spinUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true at once,
    // without running any events and even with a timeout of 0.
    while (!condition()) {
        if (timer.elapsed() >= timeoutMs) {
            return false;
        }
        // Each round runs a nested event loop for about 2 ms, in which sockets, timers and the
        // window do their work on this thread. The single shot wakes the loop even when nothing
        // else happens, so the condition is tested again soon.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Waits with a condition that never holds, so the whole time passes while events go on being
// handled. A plain sleep would stall the probe and the link. With 0 it returns without running
// events.
void spinFor(int milliseconds)
{
    spinUntil([] { return false; }, milliseconds);
}

// Two hex digits per byte. Commands to the simulator are lines of text, and a raw newline byte
// inside one would end it early.
QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// The daemon simulator as a child process, driven line by line.
class SimProcess {
public:
    SimProcess(QString program, QString scenario)
        : m_program(std::move(program))
        , m_scenario(std::move(scenario))
    {
    }
    // Also covers the early returns from main, so no simulator is left running behind them.
    ~SimProcess() { kill(); }

    // Starts a simulator and returns true once its output has named the port it listens on, or
    // false after 10 seconds. With port 0 the actual number is learned only from that output. The
    // event loop runs during the wait, so the link keeps working meanwhile. An earlier process
    // should be ended with kill() first.
    bool start(quint16 port)
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->setStandardErrorFile(QProcess::nullDevice());
        // The connection belongs to this QProcess and ends with it, so output of a killed
        // simulator cannot set the port for its successor.
        QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, [this] {
            // Kept only until the port is known; the rest is read and dropped.
            const QByteArray output = m_process->readAllStandardOutput();
            if (m_port == 0) {
                m_banner += output;
                const auto match = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"))
                                       .match(QString::fromUtf8(m_banner));
                if (match.hasMatch()) {
                    m_port = quint16(match.captured(1).toUInt());
                    m_banner.clear();
                }
            }
        });
        // Must be cleared before the wait below: on a second start the old port would still be
        // there, and the wait would succeed before the new process had said anything.
        m_port = 0;
        m_process->start(m_program, {QStringLiteral("--scenario"), m_scenario, QStringLiteral("--port"),
                                     QString::number(port)});
        return spinUntil([this] { return m_port != 0; }, 10000);
    }

    // Waits up to 5 seconds for the process to be gone, because the next start uses the same port.
    // Does nothing without a process. The last known port stays readable.
    void kill()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(5000);
            m_process.reset();
        }
    }

    // Needs a started process, as m_process is null after kill(). Lines reach the simulator in the
    // order written, once the event loop gets to run; the fault sequences below rely on that
    // order.
    void command(const QString &line) { m_process->write(line.toUtf8() + '\n'); }
    quint16 port() const { return m_port; }

private:
    QString m_program;
    QString m_scenario;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_banner;
    quint16 m_port = 0;
};

// Collects samples for the report. With no samples each figure is 0, so a run without a single
// reconnection can still be printed.
struct Figures {
    QList<double> values;
    double min() const { return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double max() const { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        if (values.isEmpty()) {
            return 0;
        }
        // Sorts a copy, which leaves the samples in the order they were taken.
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // The middle value, or the upper of the two middle ones for an even count: four samples
        // give index 2, the third smallest.
        return sorted.at(sorted.size() / 2);
    }
};

// Tally shared by the running ask() coroutines. asked minus ended() is the number of questions
// still open.
struct Questions {
    int asked = 0;
    int answered = 0;
    int timedOut = 0;
    int failedOtherwise = 0;
    int ended() const { return answered + timedOut + failedOtherwise; }
};

// Asks one question and books how it ended. The callers do not await the task, so a question can
// still be open when the connection drops. Both pointers are used after the suspension and must
// outlive it, which is why main waits for open questions before it reports.
QCoro::Task<> ask(ZpcldServerApi *api, Questions *questions)
{
    // Counted before the suspension, so a question that is still open shows up as asked but not
    // ended.
    ++questions->asked;
    try {
        co_await api->getUserNotifications(QStringLiteral("chaos"));
        ++questions->answered;
    } catch (const ServerApiTimeoutException &) {
        ++questions->timedOut;
    } catch (const std::exception &) {
        // Handlers are tried in order, so timeouts have been taken by the one above. This one has
        // to stay second.
        ++questions->failedOtherwise;
    }
}

// The order matters: the random choice in main covers the values before restartInPlace, here 0 to
// 9. A new fault for random use has to go before that one. The report lists faults in this order
// too.
enum class Fault {
    plainDrop,
    partialFrame,
    garbageFrame,
    negativeLength,
    oversizedLengthThenClose,
    answerNeverComes,
    answerForUnknownId,
    connectedFlips,
    lockedFlips,
    trackingFlips,
    // This value and the next are picked by cycle number, not at random.
    restartInPlace,
    daemonProcessRestart,
};

// Labels for the report. Without a default case the compiler can warn when a new fault has no
// label.
const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::plainDrop: return "dropped connection";
    case Fault::partialFrame: return "partial frame, then close";
    case Fault::garbageFrame: return "garbage frame";
    case Fault::negativeLength: return "negative length";
    case Fault::oversizedLengthThenClose: return "oversized length, then close";
    case Fault::answerNeverComes: return "answer that never comes";
    case Fault::answerForUnknownId: return "answers for unknown ids";
    case Fault::connectedFlips: return "\"connected\" flips";
    case Fault::lockedFlips: return "\"lockedStatus\" flips";
    case Fault::trackingFlips: return "\"trackingState\" flips";
    case Fault::restartInPlace: return "daemon restart (same process)";
    case Fault::daemonProcessRestart: return "daemon process restart";
    }
    return "";
}

bool isPending(FilesetStatus status)
{
    return status == FilesetStatus::pendingInstallation || status == FilesetStatus::pendingUninstallation;
}

} // namespace

// Returns 0 when all goals are met, 1 when one is missed, and 2 when the run could not be set up
// or the simulator did not come back.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Chaos run of the daemon link against zpcld-sim."));
    parser.addHelpOption();
    const QCommandLineOption simOption(QStringLiteral("sim"), QStringLiteral("zpcld-sim program."), QStringLiteral("path"));
    const QCommandLineOption scenarioOption(QStringLiteral("scenario"), QStringLiteral("Scenario file."),
                                            QStringLiteral("path"));
    const QCommandLineOption cyclesOption(QStringLiteral("cycles"), QStringLiteral("Dropped connections."),
                                          QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"),
                                        QStringLiteral("1"));
    const QCommandLineOption timeOption(QStringLiteral("time-limit"), QStringLiteral("Seconds before stopping."),
                                        QStringLiteral("s"), QStringLiteral("300"));
    parser.addOptions({simOption, scenarioOption, cyclesOption, seedOption, timeOption});
    parser.process(app);
    if (!parser.isSet(simOption) || !parser.isSet(scenarioOption)) {
        // showHelp ends the program with this code, so both options are known to be set from here
        // on.
        parser.showHelp(2);
    }
    const int cycles = parser.value(cyclesOption).toInt();
    // All random choices draw from this one generator, so an added or removed draw changes
    // everything that follows for the same seed.
    QRandomGenerator random(parser.value(seedOption).toUInt());
    const qint64 timeLimitMs = parser.value(timeOption).toLongLong() * 1000;
    setLogLevel(0); // SEVERE and nothing below: the faults log plenty

    // The daemon.
    SimProcess sim(parser.value(simOption), parser.value(scenarioOption));
    if (!sim.start(0)) {
        std::fprintf(stderr, "zpcld-sim did not start\n");
        return 2;
    }
    // Kept for the whole run: the link is configured with it once, so a restarted simulator must
    // listen on the same port.
    const quint16 port = sim.port();

    // The kiosk's link and home screen.
    FakeConfigurationService configuration;
    configuration.configuration.kioskPort = port;
    FakeOpenUrlService urlOpener;
    FakeKioskPlatformService platform;
    FakeLocationService location;
    FakeIpAddressFinder ipAddressFinder;
    FakeFastUserSwitchChannel fastUserSwitch;
    ZpcldServerApiSettings settings;
    settings.requestTimeout = 500ms;
    // Declared after the fakes it is given and before the kiosk that uses it. Destruction runs the
    // other way round, so each is gone before what it was built on.
    ZpcldServerApi api(configuration,
                       ZpcldServerApiServices{urlOpener, platform, location, ipAddressFinder, fastUserSwitch},
                       settings);
    HeadlessKiosk kiosk;
    if (!kiosk.start(api)) {
        std::fprintf(stderr, "cannot load the window\n");
        return 2;
    }
    DesktopHomeScreenState &home = kiosk.home();

    // The UI probe: how late each tick of a 10 ms timer comes, and how much
    // processor time this thread spent between two ticks (a late tick with
    // little processor time means the machine, not the kiosk, held it up).
    QElapsedTimer probeClock;
    probeClock.start();
    qint64 lastTick = 0;
    qint64 lastCpuMs = threadCpuMs();
    qint64 worstProbeMs = 0;
    qint64 worstBusyMs = 0;
    int lateProbes = 0;
    QTimer probe;
    // A coarse timer may shift its ticks on its own account, which would blur the lateness
    // measured here.
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(probeInterval);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = probeClock.elapsed();
        const qint64 cpu = threadCpuMs();
        // Measured from the previous tick, not from a fixed schedule, so one stall is counted
        // once. Ticks at 1000 and 1125 ms give 1125 - 1000 - 10 = 115 ms, which is over the limit.
        const qint64 late = now - lastTick - probeInterval.count();
        worstProbeMs = std::max(worstProbeMs, late);
        worstBusyMs = std::max(worstBusyMs, cpu - lastCpuMs);
        if (late > probeLimitMs) {
            ++lateProbes;
        }
        lastTick = now;
        lastCpuMs = cpu;
    });

    // Connections and states as the link sees them.
    int connections = 0;
    int framesSinceConnect = 0;
    bool wasConnected = false;
    QObject::connect(&api, &ServerApi::onUpdate, [&] {
        // Updates can come without a change of connection, so wasConnected picks out the step from
        // down to up. The frame count restarts there, so that a frame of the old connection cannot
        // pass for the state of the new one.
        if (api.socketConnected() && !wasConnected) {
            ++connections;
            framesSinceConnect = 0;
        }
        wasConnected = api.socketConnected();
    });
    QObject::connect(&api, &ZpcldServerApi::frameReceived, [&] { ++framesSinceConnect; });

    const auto stuckPending = [&] {
        int stuck = 0;
        for (const qint64 id : api.filesetIds()) {
            stuck += isPending(api.installationStatus(id)->status) ? 1 : 0;
        }
        return stuck;
    };

    if (!spinUntil([&] { return connections > 0 && framesSinceConnect > 0 && home.itemCount() > 0; }, 30000)) {
        std::fprintf(stderr, "no first connection\n");
        return 2;
    }
    // The clock has been running since before the first connection. Without this fresh start the
    // whole wait would count as one very late first tick.
    lastTick = probeClock.elapsed();
    lastCpuMs = threadCpuMs();
    probe.start();

    // A well-formed frame, of which the partial-frame fault sends only the beginning.
    const QByteArray smallFrame = encodeFrame(QByteArrayLiteral("{\"msgType\":\"newUserNotifications\"}"));
    QMap<Fault, int> faultCounts;
    Figures reconnect;
    QList<qint64> resident;
    Questions questions;
    int stuckAfterDrop = 0;
    int missedReconnects = 0;
    int pendingMarked = 0;
    QElapsedTimer runClock;
    runClock.start();

    // Declared outside the loop because the report prints how many cycles were really run. The
    // time limit is checked only between cycles.
    int cycle = 0;
    for (; cycle < cycles && runClock.elapsed() < timeLimitMs; ++cycle) {
        // Connected, with the state of this connection.
        if (!spinUntil([&] { return api.socketConnected() && framesSinceConnect > 0; }, int(reconnectLimitMs))) {
            ++missedReconnects;
            // The miss is already counted; the longer wait gives this cycle a chance to start on a
            // live connection. It goes on either way.
            spinUntil([&] { return api.socketConnected() && framesSinceConnect > 0; }, 30000);
        }

        // Some cycles start an installation that the daemon never finishes.
        if (random.bounded(3) == 0 && !api.filesetIds().isEmpty()) {
            const qint64 id = api.filesetIds().at(random.bounded(int(api.filesetIds().size())));
            // Only a fileset that is not installed is used. If the draw hits another one, this
            // cycle simply starts no installation.
            if (api.installationStatus(id)->status == FilesetStatus::notInstalled) {
                api.installFileset(id);
                // Counts the mark only if the pending status is really seen within 300 ms.
                if (spinUntil([&] { return isPending(api.installationStatus(id)->status); }, 300)) {
                    ++pendingMarked;
                }
            }
        }

        // Drawn even when the cycle number overrides it below, so the scheduled restarts do not
        // shift the random sequence.
        Fault fault = Fault(random.bounded(int(Fault::restartInPlace)));
        // Cycles 99, 199 and so on restart the process, and cycles 12, 37, 62, 87 and so on
        // restart in place: 10 and 40 times in 1000 cycles. The two never fall on the same cycle,
        // since 99 leaves 24 when divided by 25.
        if (cycle % 100 == 99) {
            fault = Fault::daemonProcessRestart;
        } else if (cycle % 25 == 12) {
            fault = Fault::restartInPlace;
        }
        ++faultCounts[fault];
        // Taken before the fault, so that a drop and reconnection between two polls still shows as
        // a higher count.
        const int connectionsBefore = connections;
        // Faults that end the connection themselves; the others are followed
        // by a dropped connection at a random moment.
        bool endsConnection = true;
        QElapsedTimer sinceDrop;
        spinFor(random.bounded(40));
        // Starting point for faults that end the connection themselves. For a process restart the
        // measured time therefore includes the pause and the simulator's start.
        sinceDrop.start();
        switch (fault) {
        case Fault::partialFrame:
            // Sends between 1 byte and all but the last one, so the frame has begun but is not
            // complete when the close follows.
            sim.command(QStringLiteral("raw ") + hex(smallFrame.first(1 + random.bounded(int(smallFrame.size()) - 1))));
            sim.command(QStringLiteral("close"));
            break;
        case Fault::negativeLength:
            // The length 80000010 has its top bit set and is negative as a signed 32-bit number.
            // No close follows, because this branch counts on the connection ending without one.
            sim.command(QStringLiteral("raw 80000010") + hex(QByteArray(16, 'x')));
            break;
        case Fault::oversizedLengthThenClose:
            // 7ffffff0 is still positive, about 2 GiB, but only 1 to 4096 bytes follow. The frame
            // stays incomplete until the close.
            sim.command(QStringLiteral("raw 7ffffff0") + hex(QByteArray(1 + random.bounded(4096), '{')));
            sim.command(QStringLiteral("close"));
            break;
        case Fault::restartInPlace:
            sim.command(QStringLiteral("restart"));
            break;
        case Fault::daemonProcessRestart:
            sim.kill();
            // Gives the link time to notice the loss and to try again while nothing listens on the
            // port.
            spinFor(200);
            if (!sim.start(port)) {
                std::fprintf(stderr, "zpcld-sim did not start again on port %u\n", port);
                return 2;
            }
            break;
        default:
            // The remaining faults leave the connection up. They are played by the second switch
            // and followed by a drop; a plain drop has no step of its own there.
            endsConnection = false;
            break;
        }
        if (!endsConnection) {
            switch (fault) {
            case Fault::garbageFrame: {
                QByteArray garbage(1 + random.bounded(200), Qt::Uninitialized);
                for (char &byte : garbage) {
                    byte = char(random.bounded(256));
                }
                garbage[0] = '}'; // never a JSON object
                // The framing is correct and only the content is bad, so the garbage gets past the
                // length and reaches the parsing of the message.
                sim.command(QStringLiteral("raw ") + hex(encodeFrame(garbage)));
                break;
            }
            case Fault::answerNeverComes:
                sim.command(QStringLiteral("answer getUserNotificationsReq withhold"));
                // Lets the command go out to the simulator before the question does; otherwise the
                // question might still be answered.
                spinFor(5);
                ask(&api, &questions);
                break;
            case Fault::answerForUnknownId:
                for (const char *type : {"clientStatusResp", "httpGetResp", "getUserNotificationsResp"}) {
                    const QString key = QLatin1String(type);
                    // The first arg() fills both places marked %1, the second the id, which gives
                    // for example {"msgType":"httpGetResp","httpGetResp":{"requestId":912345}}.
                    sim.command(QStringLiteral("send {\"msgType\":\"%1\",\"%1\":{\"requestId\":%2}}")
                                    .arg(key)
                                    .arg(900000 + random.bounded(100000)));
                }
                // A real question right behind the stray answers, which has to be matched with its
                // own answer among them.
                ask(&api, &questions);
                break;
            case Fault::connectedFlips:
                sim.command(QStringLiteral("connected off"));
                // Each pair of flips ends by setting the value back, so the next cycle does not
                // start from a changed state.
                sim.command(QStringLiteral("connected on"));
                break;
            case Fault::lockedFlips:
                sim.command(QStringLiteral("locked on"));
                sim.command(QStringLiteral("locked off"));
                break;
            case Fault::trackingFlips:
                sim.command(QStringLiteral("tracking Missing"));
                sim.command(QStringLiteral("tracking Untracked"));
                break;
            default:
                break;
            }
            spinFor(random.bounded(40));
            // Restarted here so that the time spent on the fault is not counted as reconnection
            // time.
            sinceDrop.start();
            sim.command(QStringLiteral("drop"));
        }
        // Undoes the withholding for later cycles. It has to come after the drop, or the open
        // question could still get its answer.
        sim.command(QStringLiteral("answer getUserNotificationsReq normal"));

        // The link notices the drop (or the earlier close) ...
        bool sawDrop = spinUntil([&] { return connections > connectionsBefore || !api.socketConnected(); }, 2000);
        // Looks at the filesets while the link is down. If it is already back by this poll, the
        // check after the reconnection covers the cycle.
        if (sawDrop && !api.socketConnected()) {
            stuckAfterDrop += stuckPending();
        }
        // ... and comes back.
        if (spinUntil([&] { return connections > connectionsBefore && api.socketConnected() && framesSinceConnect > 0; },
                      int(reconnectLimitMs))) {
            // Runs up to the first frame of the new connection, not just to the connect.
            reconnect.values << double(sinceDrop.elapsed());
            stuckAfterDrop += stuckPending();
        } else {
            // A miss adds no sample, so the reported minimum, median and maximum cover only the
            // reconnections that came in time.
            ++missedReconnects;
        }
        resident << residentKib();
    }
    probe.stop();
    // Every question ends: answered, or timed out.
    spinUntil([&] { return questions.ended() == questions.asked; }, 3000);

    // At most half of the samples, so the two windows do not overlap: 150 cycles give 75 each. A
    // single cycle gives 0, and the averages and the growth stay 0.
    const qsizetype window100 = std::min<qsizetype>(100, resident.size() / 2);
    double firstRss = 0;
    double lastRss = 0;
    for (qsizetype i = 0; i < window100; ++i) {
        firstRss += double(resident.at(i)) / double(window100);
        lastRss += double(resident.at(resident.size() - 1 - i)) / double(window100);
    }
    // In percent: from 50000 to 52000 KiB is 4.0. Shrinking memory gives a negative value, which
    // meets the goal.
    const double growth = firstRss > 0 ? (lastRss - firstRss) / firstRss * 100 : 0;

    std::printf("link chaos: %d cycles in %.1f s (%d requested), %lld filesets shown\n", cycle,
                runClock.elapsed() / 1000.0, cycles, static_cast<long long>(home.itemCount()));
    // Faults that were never chosen have no entry and are not printed.
    for (auto it = faultCounts.cbegin(); it != faultCounts.cend(); ++it) {
        std::printf("  %-36s %5d\n", faultName(it.key()), it.value());
    }
    std::printf("  installations left pending by the daemon: %d\n", pendingMarked);
    std::printf("  questions: %d asked, %d answered, %d timed out, %d failed otherwise\n", questions.asked,
                questions.answered, questions.timedOut, questions.failedOtherwise);
    const bool probeOk = worstProbeMs <= probeLimitMs;
    const bool reconnectOk = missedReconnects == 0;
    const bool pendingOk = stuckAfterDrop == 0;
    const bool memoryOk = growth <= 5.0;
    const bool questionsOk = questions.ended() == questions.asked;
    std::printf("  UI probe: worst lateness %lld ms, %d ticks later than %lld ms  (goal: none)  %s\n",
                static_cast<long long>(worstProbeMs), lateProbes, static_cast<long long>(probeLimitMs),
                probeOk ? "met" : "NOT MET");
    // For information only; it helps to explain a late tick but has no part in the exit code.
    std::printf("  UI probe: most processor time of the UI thread between two ticks %lld ms\n",
                static_cast<long long>(worstBusyMs));
    std::printf("  reconnect after the drop: min %.0f, median %.0f, max %.0f ms; %d missed the %lld ms limit  %s\n",
                reconnect.min(), reconnect.median(), reconnect.max(), missedReconnects,
                static_cast<long long>(reconnectLimitMs), reconnectOk ? "met" : "NOT MET");
    // The sum of both checks in each cycle, so a fileset pending during the drop and again after
    // the reconnection counts twice.
    std::printf("  filesets pending after a drop: %d  %s\n", stuckAfterDrop, pendingOk ? "met" : "NOT MET");
    std::printf("  resident memory: first %lld cycles %.0f KiB, last %lld cycles %.0f KiB, growth %.1f %% "
                "(goal <= 5 %%)  %s\n",
                static_cast<long long>(window100), firstRss, static_cast<long long>(window100), lastRss, growth,
                memoryOk ? "met" : "NOT MET");
    std::printf("  every question ended: %s\n", questionsOk ? "yes" : "NO");
    return probeOk && reconnectOk && pendingOk && memoryOk && questionsOk ? 0 : 1;
}
