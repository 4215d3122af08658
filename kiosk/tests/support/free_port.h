#pragma once

#include "zpcld_simulator.h"

// A loopback port nobody listens on (for a while).
inline quint16 freePort()
{
    ZpcldSimulator probe;
    probe.listen(0);
    const quint16 port = probe.port();
    probe.stop();
    return port;
}
