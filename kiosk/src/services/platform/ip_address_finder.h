#pragma once

#include "models/ip_address.h"

#include <QList>

// Lists the computer's addresses with their interfaces' names.
class IpAddressFinder {
public:
    virtual ~IpAddressFinder() = default;
    virtual QList<IpAddress> findMyIps() = 0;
};
