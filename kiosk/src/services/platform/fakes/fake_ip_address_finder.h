/*
 * Answers findMyIps() with a list set beforehand and counts the calls.
 */
#pragma once

#include "services/platform/ip_address_finder.h"

class FakeIpAddressFinder : public IpAddressFinder {
public:
    QList<IpAddress> addresses;
    int calls = 0;

    QList<IpAddress> findMyIps() override
    {
        ++calls;
        return addresses;
    }
};
