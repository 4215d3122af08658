#pragma once

#include "services/platform/ip_address_finder.h"

// The system's network interfaces, in the order the system gives them.
class NetworkIpAddressFinder : public IpAddressFinder {
public:
    QList<IpAddress> findMyIps() override;
};
