#pragma once

#include <QtGlobal>

// Tells a connection the peer reset from one it closed. Qt reports both as
// RemoteHostClosedError and closes its descriptor at once, so the probe keeps
// a second descriptor of the socket and asks the kernel for the connection's
// state once the stream has ended. Where the system cannot tell, a reset
// reads as a close.
class ConnectionResetProbe {
public:
    explicit ConnectionResetProbe(qintptr socketDescriptor);
    ~ConnectionResetProbe();
    ConnectionResetProbe(const ConnectionResetProbe &) = delete;
    ConnectionResetProbe &operator=(const ConnectionResetProbe &) = delete;

    bool wasReset() const;

private:
    int m_descriptor = -1;
};
