/*
 * Pairs an address with its interface name as comparable plain text.
 */
#pragma once

#include <QString>

struct IpAddress {
    QString address;
    QString interfaceName;

    friend bool operator==(const IpAddress &, const IpAddress &) = default;
};
