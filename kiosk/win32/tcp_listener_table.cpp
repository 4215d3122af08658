/*
 * Collects the listening TCP sockets of both address families into one list, IPv4 rows first.
 * addIpv4 and addIpv6 each fetch their family's table as raw bytes through readTable, then convert
 * its entries to the common row type.
 */
#include "tcp_listener_table.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>
#include <windows.h>

#include <cstring>

namespace {

// The table of one family, grown until it fits: sockets may open between the
// call that asks for the size and the one that fills the buffer.
DWORD readTable(ULONG family, std::vector<unsigned char> &buffer)
{
    DWORD size = 0;
    DWORD result = GetExtendedTcpTable(nullptr, &size, FALSE, family, TCP_TABLE_OWNER_PID_LISTENER, 0);
    // Each call that finds the buffer too small updates size for the next attempt. After eight
    // attempts the error goes to the caller.
    for (int attempt = 0; attempt < 8 && result == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
        buffer.assign(size, 0);
        result = GetExtendedTcpTable(buffer.data(), &size, FALSE, family, TCP_TABLE_OWNER_PID_LISTENER, 0);
    }
    return result;
}

// The port as the table keeps it: network order in the low 16 bits.
unsigned short portOf(DWORD value)
{
    // Port 8080 is 0x1F90 and reads as 0x901F here; swapping the bytes gives 0x1F90 again.
    const auto networkOrder = static_cast<unsigned short>(value & 0xffff);
    return static_cast<unsigned short>(((networkOrder & 0xff) << 8) | (networkOrder >> 8));
}

DWORD addIpv4(std::vector<TcpListenerRow> &rows)
{
    std::vector<unsigned char> buffer;
    const DWORD result = readTable(AF_INET, buffer);
    if (result != NO_ERROR) {
        return result;
    }
    // The buffer stays empty if the sizing call itself succeeded; there is then no table header to
    // read.
    if (buffer.empty()) {
        return NO_ERROR;
    }
    const auto *table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID *>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_TCPROW_OWNER_PID &entry = table->table[i];
        TcpListenerRow row;
        // Copied byte for byte, so the address keeps its network order; the other twelve bytes
        // stay zero.
        std::memcpy(row.address.data(), &entry.dwLocalAddr, 4);
        row.port = portOf(entry.dwLocalPort);
        row.pid = entry.dwOwningPid;
        rows.push_back(row);
    }
    return NO_ERROR;
}

DWORD addIpv6(std::vector<TcpListenerRow> &rows)
{
    std::vector<unsigned char> buffer;
    const DWORD result = readTable(AF_INET6, buffer);
    if (result != NO_ERROR) {
        return result;
    }
    if (buffer.empty()) {
        return NO_ERROR;
    }
    const auto *table = reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID *>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const MIB_TCP6ROW_OWNER_PID &entry = table->table[i];
        TcpListenerRow row;
        row.ipv6 = true;
        // An IPv6 address fills the whole array.
        std::memcpy(row.address.data(), entry.ucLocalAddr, 16);
        row.port = portOf(entry.dwLocalPort);
        row.pid = entry.dwOwningPid;
        rows.push_back(row);
    }
    return NO_ERROR;
}

} // namespace

unsigned long readTcpListeners(std::vector<TcpListenerRow> &rows)
{
    rows.clear();
    DWORD result = addIpv4(rows);
    if (result == NO_ERROR) {
        result = addIpv6(rows);
    }
    // A failure in the second family also discards the rows of the first, so callers never get
    // half a list.
    if (result != NO_ERROR) {
        rows.clear();
    }
    return result;
}
