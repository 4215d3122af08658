// Refresh of a generated catalogue: from the simulated daemon handing a
// controller state to its socket until the home screen's card grid has
// been drawn with the new list (real QML views, offscreen).
//
//   QT_QPA_PLATFORM=offscreen bench_catalogue_refresh [filesets] [rounds]
//
// Prints the median, minimum and maximum over the rounds, and the ratio to
// a reference measured in the same run: parsing the same state's JSON text.

#include "api/link_fixture.h"
#include "frame/fake_tray_icon_backend.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "themes/kiosk_app.h"
#include "translate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>

namespace {

QJsonObject generatedState(int count)
{
    QJsonArray categories;
    // Eight top groups with six children each; a child's id is its parent's id times 100 plus the
    // child number, so the fifth child of group 3 is 305.
    for (int top = 1; top <= 8; ++top) {
        categories.append(QJsonObject{{"id", top}, {"parentId", 0}, {"name", QStringLiteral("Group %1").arg(top)}});
        for (int child = 1; child <= 6; ++child) {
            categories.append(QJsonObject{{"id", top * 100 + child},
                                          {"parentId", top},
                                          {"name", QStringLiteral("Group %1.%2").arg(top).arg(child)}});
        }
    }
    const char *statuses[] = {"INSTALLED", "NOT_INSTALLED", "NOT_INSTALLED", "INSTALL_FAILED", "NOT_INSTALLED"};
    QJsonArray filesets;
    for (int i = 1; i <= count; ++i) {
        // The category is one of the children generated above: fileset 10 gets (2 + 1) * 100 + 4 +
        // 1 = 305. Titles are padded to five digits, as in Fileset 00010, so up to 99,999 their
        // text order is their number order.
        QJsonObject info{{"title", QStringLiteral("Fileset %1").arg(i, 5, 10, QLatin1Char('0'))},
                         {"categoryId", (i % 8 + 1) * 100 + i % 6 + 1},
                         {"filesetType", i % 20 == 0 ? "TypeOSUpdate" : "TypeNormalFileset"},
                         {"description", QStringLiteral("<p>Fileset <b>%1</b> for the benchmark.</p>").arg(i)}};
        // The status cycles with the id: 5 is INSTALLED, 6 is NOT_INSTALLED and 8 is
        // INSTALL_FAILED.
        filesets.append(QJsonObject{{"filesetId", i},
                                    {"filesetRevisionId", i},
                                    {"status", statuses[i % 5]},
                                    {"kioskInfo", info},
                                    {"installability", "Installable"},
                                    {"uninstallability", "Uninstallable"}});
    }
    QJsonObject state = stateJson(filesets);
    state.insert("categoryResponse", QJsonObject{{"categories", categories}});
    return state;
}

// Sorts its own copy, so the caller's list keeps its order. With an even number of values it takes
// the upper of the middle two: for 1, 2, 3, 4 it returns 3. An empty list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;

    LinkFixture link;
    const QJsonObject state = generatedState(count);
    link.sim.setState(state);

    // Declared before the kiosk, which is given a pointer to it, so it is destroyed after the
    // kiosk. The same order holds for link, whose API the home state is given.
    FakeTrayIconBackend tray;
    KioskApp::Options options;
    options.uiSettings = UiSettingsModel::defaults();
    options.translate = lookupTranslate(QStringLiteral("en"));
    options.trayBackend = &tray;
    KioskApp kiosk(options);
    DesktopHomeScreenState &home = kiosk.homeState();
    DesktopHomeScreenState::Services services;
    services.serverApi = link.api.get();
    services.navigator = &kiosk.navigator();
    link.api->init();
    home.start(services);
    WindowOptions window;
    window.size = QSize(1400, 860);
    if (!kiosk.load(window)) {
        std::fprintf(stderr, "cannot load the window\n");
        return 1;
    }
    kiosk.window()->show();
    // Waits for the first load to finish, which keeps it out of the timings.
    if (!QTest::qWaitFor([&] { return home.itemCount() == count && !home.loading(); }, 60000)) {
        std::fprintf(stderr, "the catalogue did not load\n");
        return 1;
    }

    QList<double> refresh;
    for (int round = 0; round < rounds; ++round) {
        // One fileset changes its status, as after an installation step.
        const int id = 1 + (round * 37) % count;
        // Steps of 37 spread the ids: with 5,000 filesets, rounds 0, 1 and 2 take ids 1, 38 and
        // 75. The status is set before the timer starts, so only the push and what follows are
        // timed.
        link.sim.setFilesetStatus(id, round % 2 ? QStringLiteral("INSTALLED") : QStringLiteral("NOT_INSTALLED"));
        bool fetched = false;
        bool drawn = false;
        QElapsedTimer timer;
        const auto fetchConnection = QObject::connect(&home, &DesktopHomeScreenState::fetchFinished, [&] { fetched = true; });
        // A frame counts only once the fetch has finished. One drawn earlier, such as one asked
        // for by update() below, may still show the old list.
        const auto frameConnection = QObject::connect(kiosk.window(), &QQuickWindow::afterRendering, [&] {
            if (fetched) {
                drawn = true;
            }
        });
        kiosk.window()->update();
        timer.start();
        link.sim.pushControllerState();
        if (!QTest::qWaitFor([&] { return drawn; }, 60000)) {
            std::fprintf(stderr, "no refresh\n");
            return 1;
        }
        refresh.append(timer.nsecsElapsed() / 1e6);
        // The lambdas hold references to this round's flags, so both must be disconnected before
        // the flags go out of scope.
        QObject::disconnect(fetchConnection);
        QObject::disconnect(frameConnection);
        QTest::qWait(50);
    }

    // Serialised once outside the loop, from the state as generated; the status changes went to
    // the simulator and are not in it.
    const QByteArray text = QJsonDocument(state).toJson(QJsonDocument::Compact);
    QList<double> reference;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QJsonDocument parsed = QJsonDocument::fromJson(text);
        reference.append(timer.nsecsElapsed() / 1e6);
        if (parsed.isNull()) {
            return 1;
        }
    }
    const double refreshMedian = median(refresh);
    const double referenceMedian = median(reference);
    std::printf("catalogue refresh, %d filesets, %d rounds (one status change per push)\n", count, rounds);
    std::printf("  push to drawn grid: median %.1f ms, min %.1f ms, max %.1f ms\n", refreshMedian,
                *std::min_element(refresh.begin(), refresh.end()), *std::max_element(refresh.begin(), refresh.end()));
    std::printf("  reference (parse the state's %lld bytes of JSON): median %.1f ms\n",
                static_cast<long long>(text.size()), referenceMedian);
    // Guards the division: a reference of 0 prints 0.0. A refresh of 60 ms over a reference of 40
    // ms prints 1.5.
    std::printf("  ratio refresh / reference: %.1f\n", referenceMedian > 0 ? refreshMedian / referenceMedian : 0.0);
    return 0;
}
