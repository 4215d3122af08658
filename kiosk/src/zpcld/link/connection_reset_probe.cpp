#include "zpcld/link/connection_reset_probe.h"

#if defined(Q_OS_LINUX)

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

ConnectionResetProbe::ConnectionResetProbe(qintptr socketDescriptor)
    : m_descriptor(socketDescriptor >= 0 ? ::dup(int(socketDescriptor)) : -1)
{
}

ConnectionResetProbe::~ConnectionResetProbe()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

bool ConnectionResetProbe::wasReset() const
{
    // A reset takes the connection straight to CLOSE; a close by the peer
    // leaves it in CLOSE_WAIT while this descriptor keeps it open.
    tcp_info info{};
    socklen_t size = sizeof info;
    if (m_descriptor < 0 || ::getsockopt(m_descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) {
        return false;
    }
    return info.tcpi_state == TCP_CLOSE;
}

#else

ConnectionResetProbe::ConnectionResetProbe(qintptr) {}

ConnectionResetProbe::~ConnectionResetProbe() = default;

bool ConnectionResetProbe::wasReset() const
{
    return false;
}

#endif
