/*
 * Groups plain values that are copied whole and compared by value. Nothing here fills the fields
 * or checks that they agree, so connectedToServer and lastConnected can be set independently of
 * each other.
 */
#pragma once

#include "models/ip_address.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The device section of the information screen.
struct DesktopInformationModel {
    QStringList boosters;
    QString server;
    QString clientName;
    QString currentStatus;
    bool connectedToServer = false;
    bool updatesFound = false;
    // None and a set time compare as different; two none values are equal.
    std::optional<QDateTime> lastConnected;
    QList<IpAddress> ipAddresses;
    QString version;
    QString platform;
    qint64 modelNumber = 0;
    bool isArchived = false;
    qint64 tickleInterval = 0;
    bool sslEnabled = true;
    qint64 fileCheckInterval = 0;

    // Every field but sslEnabled.
    friend bool operator==(const DesktopInformationModel &a, const DesktopInformationModel &b)
    {
        // Written out by hand, so a new field takes no part in the comparison until it is added
        // here. The lists compare in order: the same addresses in another order make two models
        // unequal.
        return a.boosters == b.boosters && a.server == b.server && a.clientName == b.clientName
            && a.currentStatus == b.currentStatus && a.connectedToServer == b.connectedToServer
            && a.updatesFound == b.updatesFound && a.lastConnected == b.lastConnected
            && a.ipAddresses == b.ipAddresses && a.version == b.version && a.platform == b.platform
            && a.modelNumber == b.modelNumber && a.isArchived == b.isArchived
            && a.tickleInterval == b.tickleInterval && a.fileCheckInterval == b.fileCheckInterval;
    }
};
