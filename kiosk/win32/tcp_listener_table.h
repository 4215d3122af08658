#pragma once

#include <array>
#include <vector>

// A listening TCP socket from the system's table, with the process that owns it.
struct TcpListenerRow {
    bool ipv6 = false;
    // Network order; an IPv4 address fills the first four bytes.
    std::array<unsigned char, 16> address{};
    unsigned short port = 0;
    unsigned long pid = 0;
};

// The listening sockets of both families (GetExtendedTcpTable with
// TCP_TABLE_OWNER_PID_LISTENER). Returns the system's code; rows is empty on
// failure.
unsigned long readTcpListeners(std::vector<TcpListenerRow> &rows);
