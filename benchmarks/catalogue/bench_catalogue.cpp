// Catalogue figures for a generated scenario (benchmarks/generate_scenario.py),
// each as minimum / median / maximum over the rounds and as a ratio against
// a reference measured in the same run:
//
//   decode        framed controller state -> records (frame parser, JSON,
//                 envelope and record readers), against RapidJSON parsing the
//                 same payload bytes into its DOM;
//   refresh       from the last byte of a pushed state (every fileset's
//                 status changed) taken off the kiosk's socket to the home
//                 screen's grid model updated, against the reference;
//   small change  the same for a push in which one shown fileset's status
//                 changed, against the reference; also checks that no icon
//                 was decoded again, that only that fileset's row changed
//                 and that the grid kept its card items;
//   UI stall      the longest stretch the UI thread did not come back to
//                 its event loop while a push was handled, seen by a timer
//                 ticking every 5 ms.
//
// Each figure is printed beside its goal and whether the goal is met.
//
// The home screen is the real one (state object, models and QML window,
// offscreen); the daemon is the simulator, in the same process but on a
// thread of its own, as the real daemon runs apart from the kiosk.
//
//   QT_QPA_PLATFORM=offscreen bench_catalogue <scenario.json> [rounds]

#include "support/headless_kiosk.h"
#include "zpcld/catalogue_store/controller_state_decoder.h"
#include "zpcld/frames/zpcld_kiosk_message_transformer.h"
#include "zpcld/frames/zpcld_kiosk_message_writer.h"
#include "zpcld/link_fixture.h"
#include "zpcld/records/msg_wrapper.h"

#include <rapidjson/document.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Figures {
    QList<double> values;

    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        return n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
    }
};

void printRow(const char *name, const Figures &figures)
{
    std::printf("  %-44s %9.2f %9.2f %9.2f\n", name, figures.min(), figures.median(), figures.max());
}

void printGoal(const char *name, double figure, double goal)
{
    std::printf("  %-44s %9.2f   goal <= %-5.1f %s\n", name, figure, goal, figure <= goal ? "met" : "missed");
}

// Runs the event loop until done() holds or the time is up, waiting for
// events as the kiosk's own loop does. QTest::qWaitFor sleeps 10 ms between
// its rounds: the timings and the stall probe would count its sleeps.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The longest time between two ticks of a 5 ms timer on the UI thread,
// from start() on: how long the thread stayed away from its event loop.
class StallProbe {
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_last = Clock::now();
        m_timer.start();
    }
    double stop()
    {
        tick();
        m_timer.stop();
        return m_longest;
    }

private:
    void tick()
    {
        const auto now = Clock::now();
        m_longest = std::max(m_longest, millisecondsBetween(m_last, now));
        m_last = now;
    }

    QTimer m_timer;
    Clock::time_point m_last;
    double m_longest = 0;
};

// Runs the simulated daemon on a thread of its own from the kiosk's first
// connection to the end: its encoding and writing are not the kiosk's
// UI-thread time. Every call to it waits for the simulator's thread.
class SimulatorThread {
public:
    explicit SimulatorThread(ZpcldSimulator &sim)
        : m_sim(sim)
    {
        m_thread.start();
        m_sim.moveToThread(&m_thread);
    }
    ~SimulatorThread()
    {
        QThread *home = QCoreApplication::instance()->thread();
        QMetaObject::invokeMethod(
            &m_sim,
            [this, home] {
                m_sim.stop();
                m_sim.moveToThread(home);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    template <typename Call>
    auto run(Call call)
    {
        if constexpr (std::is_void_v<decltype(call())>) {
            QMetaObject::invokeMethod(&m_sim, call, Qt::BlockingQueuedConnection);
        } else {
            decltype(call()) result{};
            QMetaObject::invokeMethod(&m_sim, call, Qt::BlockingQueuedConnection, &result);
            return result;
        }
    }

private:
    ZpcldSimulator &m_sim;
    QThread m_thread;
};

class CountingOutput : public MessageParserOutput {
public:
    qsizetype filesets = -1;
    void addMessage(QJsonObject message) override
    {
        const MsgWrapper envelope = MsgWrapper::fromJson(message);
        filesets = envelope.controllerState ? envelope.controllerState->fileset.size() : -1;
    }
    bool decodePayload(QByteArrayView payload, const QByteArray &) override
    {
        const auto envelope = m_states.decode(payload);
        if (envelope) {
            filesets = envelope->controllerState ? envelope->controllerState->fileset.size() : -1;
        }
        return envelope.has_value();
    }
    void addError(const ParserException &) override {}
    void close() override {}

private:
    ControllerStateDecoder m_states;
};

// The link's decoding of a first state (no records to take over), fed in
// 64 KiB chunks as a socket delivers them.
qsizetype decodeFrame(const QByteArray &frame)
{
    CountingOutput output;
    const auto sink = ZpcldKioskMessageTransformer().bind(output);
    for (qsizetype at = 0; at < frame.size(); at += 65536) {
        sink->add(QByteArrayView(frame).sliced(at, qMin<qsizetype>(65536, frame.size() - at)));
    }
    return output.filesets;
}

qsizetype parseWithRapidJson(const QByteArray &payload)
{
    rapidjson::Document document;
    document.Parse(payload.constData(), size_t(payload.size()));
    if (document.HasParseError()) {
        return -1;
    }
    return qsizetype(document["controllerState"]["fileset"].Size());
}

QJsonObject readScenario(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Every fileset with another status: installed ones become not installed
// and the others installed.
QJsonObject withEveryStatusChanged(QJsonObject state)
{
    QJsonArray filesets = state.value(QStringLiteral("fileset")).toArray();
    for (qsizetype i = 0; i < filesets.size(); ++i) {
        QJsonObject fileset = filesets.at(i).toObject();
        const bool installed = fileset.value(QStringLiteral("status")).toString() == QLatin1String("INSTALLED");
        fileset.insert(QStringLiteral("status"), installed ? QStringLiteral("NOT_INSTALLED") : QStringLiteral("INSTALLED"));
        fileset.remove(QStringLiteral("errorMessage"));
        filesets.replace(i, fileset);
    }
    state.insert(QStringLiteral("fileset"), filesets);
    return state;
}

// What the grid model and the view did during one push.
struct ModelActivity {
    int changedRows = 0;
    int structuralChanges = 0; // inserts, removals, moves, resets, layout changes

    void watch(QAbstractItemModel &model, QList<QMetaObject::Connection> &connections)
    {
        connections << QObject::connect(&model, &QAbstractItemModel::dataChanged,
                                        [this](const QModelIndex &from, const QModelIndex &to) {
                                            changedRows += to.row() - from.row() + 1;
                                        });
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
            connections << QObject::connect(&model, signal, [this] { ++structuralChanges; });
        }
        connections << QObject::connect(&model, &QAbstractItemModel::rowsMoved, [this] { ++structuralChanges; });
        connections << QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++structuralChanges; });
        connections << QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { ++structuralChanges; });
    }
};

QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName) {
        return item;
    }
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

QSet<QQuickItem *> cardItems(QQuickWindow *window)
{
    QSet<QQuickItem *> cards;
    QQuickItem *grid = findItem(window->contentItem(), QStringLiteral("filesetGrid"));
    if (!grid) {
        return cards;
    }
    auto *content = grid->property("contentItem").value<QQuickItem *>();
    if (!content) {
        return cards;
    }
    for (QQuickItem *child : content->childItems()) {
        if (child->isVisible()) {
            cards.insert(child);
        }
    }
    return cards;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_catalogue <scenario.json> [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(3, std::atoi(argv[2])) : 9;
    const QJsonObject scenario = readScenario(QString::fromLocal8Bit(argv[1]));
    const QJsonObject state = scenario.value(QStringLiteral("state")).toObject();
    const qsizetype count = state.value(QStringLiteral("fileset")).toArray().size();
    if (count == 0) {
        std::fprintf(stderr, "no filesets in %s\n", argv[1]);
        return 2;
    }
    const QByteArray payload =
        QJsonDocument(QJsonObject{{QStringLiteral("msgType"), QStringLiteral("controllerState")},
                                  {QStringLiteral("controllerState"), state}})
            .toJson(QJsonDocument::Compact);
    const QByteArray frame = encodeFrame(payload);

    // 1. Decode against the reference, interleaved round by round.
    Figures decode;
    Figures reference;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        const qsizetype decoded = decodeFrame(frame);
        decode.values << millisecondsBetween(start, Clock::now());
        start = Clock::now();
        const qsizetype parsed = parseWithRapidJson(payload);
        reference.values << millisecondsBetween(start, Clock::now());
        if (decoded != count || parsed != count) {
            std::fprintf(stderr, "decoding failed\n");
            return 1;
        }
    }

    // 2 and 3. The home screen against the simulated daemon.
    LinkFixture link;
    link.sim.loadScenario(scenario);
    SimulatorThread sim(link.sim);
    HeadlessKiosk kiosk;
    if (!kiosk.start(*link.api)) {
        std::fprintf(stderr, "cannot load the window\n");
        return 1;
    }
    DesktopHomeScreenState &home = kiosk.home();
    if (!runUntil([&] { return home.itemCount() == count && !home.loading(); }, 120000)) {
        std::fprintf(stderr, "the catalogue did not load\n");
        return 1;
    }
    QTest::qWait(200);

    Clock::time_point lastByte;
    QObject::connect(link.api.get(), &ZpcldServerApi::frameReceived, [&](Clock::time_point at) { lastByte = at; });

    // One push: the time from its last byte to the end of the home screen's
    // fetch, with the model's and the icon cache's activity.
    struct Push {
        double milliseconds = 0;
        double longestStall = 0;
        ModelActivity activity;
        int iconDecodes = 0;
        bool cardsKept = false;
    };
    const auto push = [&]() -> std::optional<Push> {
        Push result;
        QList<QMetaObject::Connection> connections;
        result.activity.watch(*home.filesetModel(), connections);
        const QSet<QQuickItem *> cardsBefore = cardItems(kiosk.window());
        const int decodesBefore = link.api->iconDecodeCount();
        bool finished = false;
        Clock::time_point end;
        connections << QObject::connect(&home, &DesktopHomeScreenState::fetchFinished, [&] {
            end = Clock::now();
            finished = true;
        });
        Clock::time_point updated, changed;
        connections << QObject::connect(link.api.get(), &ServerApi::onUpdate, [&] { updated = Clock::now(); });
        connections << QObject::connect(home.filesetModel(), &QAbstractItemModel::dataChanged, [&] {
            if (changed == Clock::time_point{}) {
                changed = Clock::now();
            }
        });
        lastByte = {};
        StallProbe probe;
        sim.run([&] { link.sim.pushControllerState(); });
        probe.start();
        const bool done = runUntil([&] { return finished; }, 60000);
        result.longestStall = probe.stop();
        for (const auto &connection : std::as_const(connections)) {
            QObject::disconnect(connection);
        }
        if (!done || lastByte == Clock::time_point{}) {
            return std::nullopt;
        }
        QTest::qWait(30); // let the grid draw, as it would between pushes
        result.milliseconds = millisecondsBetween(lastByte, end);
        result.iconDecodes = link.api->iconDecodeCount() - decodesBefore;
        const QSet<QQuickItem *> cardsAfter = cardItems(kiosk.window());
        result.cardsKept = !cardsBefore.isEmpty() && cardsAfter == cardsBefore;
        if (qEnvironmentVariableIsSet("BENCH_DEBUG")) {
            std::fprintf(stderr, "state handled %.2f, first row changed %.2f, finished %.2f\n",
                         millisecondsBetween(lastByte, updated), millisecondsBetween(lastByte, changed),
                         millisecondsBetween(lastByte, end));
            std::fprintf(stderr, "cards before %lld after %lld common %lld\n", (long long)cardsBefore.size(),
                         (long long)cardsAfter.size(), (long long)QSet<QQuickItem *>(cardsBefore).intersect(cardsAfter).size());
        }
        return result;
    };

    Figures refresh;
    Figures refreshStall;
    const QJsonObject changed = withEveryStatusChanged(state);
    for (int round = 0; round < rounds; ++round) {
        sim.run([&] { link.sim.setState(round % 2 ? state : changed); });
        const std::optional<Push> result = push();
        if (!result) {
            std::fprintf(stderr, "no refresh\n");
            return 1;
        }
        refresh.values << result->milliseconds;
        refreshStall.values << result->longestStall;
    }
    sim.run([&] { link.sim.setState(state); });
    if (!push()) {
        return 1;
    }

    // A shown card that is not an update (those are sorted by status).
    qint64 shownId = -1;
    for (int row = 0; row < home.filesetModel()->count() && shownId < 0; ++row) {
        const QModelIndex index = home.filesetModel()->index(row);
        if (index.data(FilesetListModel::TypeRole).toString() != QLatin1String("update")) {
            shownId = index.data(FilesetListModel::RevisionIdRole).toLongLong();
        }
    }
    Figures smallChange;
    Figures smallChangeStall;
    int iconDecodes = 0;
    int changedRows = 0;
    int structuralChanges = 0;
    bool cardsKept = true;
    const QString originalStatus =
        sim.run([&] { return link.sim.fileset(int(shownId)); }).value(QStringLiteral("status")).toString();
    for (int round = 0; round < rounds; ++round) {
        const bool odd = round % 2 == 0;
        const QString status = odd ? (originalStatus == QLatin1String("INSTALLED") ? QStringLiteral("NOT_INSTALLED")
                                                                                  : QStringLiteral("INSTALLED"))
                                   : originalStatus;
        sim.run([&] { link.sim.setFilesetStatus(int(shownId), status); });
        const std::optional<Push> result = push();
        if (!result) {
            std::fprintf(stderr, "no refresh\n");
            return 1;
        }
        smallChange.values << result->milliseconds;
        smallChangeStall.values << result->longestStall;
        iconDecodes += result->iconDecodes;
        changedRows += result->activity.changedRows;
        structuralChanges += result->activity.structuralChanges;
        cardsKept = cardsKept && result->cardsKept;
    }

    std::printf("catalogue of %lld filesets: controller state frame of %lld bytes, %d rounds\n",
                static_cast<long long>(count), static_cast<long long>(frame.size()), rounds);
    std::printf("  %-44s %9s %9s %9s\n", "milliseconds", "min", "median", "max");
    printRow("decode (link: frame to records)", decode);
    printRow("reference: RapidJSON parse of the payload", reference);
    printRow("refresh (last byte to grid model updated)", refresh);
    printRow("small change (one status, same)", smallChange);
    printRow("longest UI-thread stall, refresh", refreshStall);
    printRow("longest UI-thread stall, small change", smallChangeStall);
    std::printf("  %-44s %9s\n", "medians against their goals", "figure");
    printGoal("small change / reference", smallChange.median() / reference.median(), 1.0);
    printGoal("decode / reference", decode.median() / reference.median(), 1.0);
    printGoal("refresh / reference", refresh.median() / reference.median(), 2.0);
    printGoal("UI stall, small change (ms)", smallChangeStall.median(), 16);
    printGoal("UI stall, refresh (ms)", refreshStall.median(), 50);
    std::printf("  small changes: %d icons decoded again, %d rows changed in %d pushes, %d structural changes, "
                "card items %s\n",
                iconDecodes, changedRows, rounds, structuralChanges, cardsKept ? "kept" : "REBUILT");
    const bool inPlace = iconDecodes == 0 && changedRows == rounds && structuralChanges == 0 && cardsKept;
    std::printf("  small change updated in place: %s\n", inPlace ? "yes" : "NO");
    return 0;
}
