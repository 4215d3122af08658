#pragma once

#include <QString>

#include <array>

// One booster of the client configuration. Set when its server is not the
// placeholder "no.booster.set" (an empty name counts as set).
struct BoosterConfig {
    QString server = QStringLiteral("no.booster.set");
    int port = 0;

    bool isSet() const { return server != QStringLiteral("no.booster.set"); }

    friend bool operator==(const BoosterConfig &, const BoosterConfig &) = default;
};

// The client configuration the management client keeps for the computer.
// A default-constructed record is the default configuration.
struct ZpcldAppConfiguration {
    QString server = QStringLiteral("no.server.set");
    int kioskPort = 20020;
    int monitorPort = 20010;
    int primaryPort = 20015;
    int debugLevel = 10;
    int fileCheckInterval = 86400;
    int tickleInterval = 120;
    std::array<BoosterConfig, 5> boosters{};
    // Extra URL schemes a remote-support session may open, comma-separated.
    QString allowedUrlSchemes;

    // The text form written to the log: the type name alone.
    QString toString() const { return QStringLiteral("ZpcldAppConfiguration"); }

    friend bool operator==(const ZpcldAppConfiguration &, const ZpcldAppConfiguration &) = default;
};
