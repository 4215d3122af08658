#pragma once

#include "services/platform/fakes/fake_fast_user_switch_channel.h"
#include "services/platform/fakes/fake_ip_address_finder.h"
#include "services/platform/fakes/fake_kiosk_platform_service.h"
#include "services/platform/fakes/fake_location_service.h"
#include "services/platform/fakes/fake_open_url_service.h"
#include "support/fake_configuration_service.h"
#include "support/wait_for.h"
#include "zpcld/link/zpcld_server_api.h"
#include "zpcld/server_api_exception.h"
#include "zpcld_simulator.h"

#include <QCoro/QCoroTask>

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// A kiosk link with fake host services, connected to a simulated daemon on
// a free port. Waits are shortened: the question time-out and the connect
// retry run in milliseconds.
struct LinkFixture {
    static constexpr auto requestTimeout = std::chrono::milliseconds(300);
    static constexpr auto reconnectDelay = std::chrono::milliseconds(60);

    ZpcldSimulator sim;
    // Where the link looks for "settings.json"; empty unless a test writes it.
    QTemporaryDir uiSettingsFolder;
    FakeConfigurationService configuration;
    FakeOpenUrlService urlOpener;
    FakeKioskPlatformService platform;
    FakeLocationService location;
    FakeIpAddressFinder ipAddressFinder;
    FakeFastUserSwitchChannel fastUserSwitch;
    std::unique_ptr<ZpcldServerApi> api;

    static constexpr auto catalogueSaveDelay = std::chrono::milliseconds(20);

    // catalogueCacheFile: where the link keeps the last catalogue; empty: nowhere.
    // adjust changes the link's settings further.
    explicit LinkFixture(std::chrono::milliseconds reconnect = reconnectDelay, const QString &catalogueCacheFile = {},
                         const std::function<void(ZpcldServerApiSettings &)> &adjust = {})
    {
        if (!sim.listen(0)) {
            qFatal("simulator cannot listen");
        }
        configuration.configuration.kioskPort = sim.port();
        ZpcldServerApiSettings settings;
        settings.requestTimeout = requestTimeout;
        settings.reconnectDelay = reconnect;
        settings.uiSettingsFolder = uiSettingsFolder.path();
        settings.catalogueCacheFile = catalogueCacheFile;
        settings.catalogueSaveDelay = catalogueSaveDelay;
        if (adjust) {
            adjust(settings);
        }
        api = std::make_unique<ZpcldServerApi>(
            configuration,
            ZpcldServerApiServices{urlOpener, platform, location, ipAddressFinder, fastUserSwitch}, settings);
    }

    ~LinkFixture()
    {
        api.reset();
        sim.stop();
        // Let the link's coroutines notice the end and finish.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
};

inline QJsonObject filesetJson(int revisionId, const QString &status, const QString &title = {})
{
    QJsonObject info{{"title", title.isEmpty() ? QStringLiteral("Fileset %1").arg(revisionId) : title}};
    return {{"filesetId", revisionId * 10},
            {"filesetRevisionId", revisionId},
            {"status", status},
            {"kioskInfo", info},
            {"installability", "Installable"}};
}

inline QJsonObject stateJson(const QJsonArray &filesets, bool connected = true)
{
    return {{"fileset", filesets}, {"connected", connected}, {"enrolled", true}, {"lockedStatus", false}};
}

// Runs a task to its end; the kind of ServerApiException it failed with,
// "other: <type>" for another error, or an empty text on success.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        test::waitFor(std::move(task));
        return {};
    } catch (const ServerApiException &error) {
        return error.kindName();
    } catch (const KioskException &error) {
        return QStringLiteral("other: ") + error.typeName();
    } catch (const std::exception &error) {
        return QStringLiteral("other: ") + QString::fromUtf8(error.what());
    }
}
