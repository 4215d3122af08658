/*
 * Opens real loopback listeners and looks them up in the table of TCP listeners, then checks how
 * account SIDs of processes are read and named. OwnListener lets the system choose a port, and
 * that port is the key by which rowOf finds the row. The listener tests run once for IPv4 and once
 * for IPv6, and the listener has to stay open while the table is read.
 */
#include "account_sid.h"
#include "tcp_listener_table.h"
#include "wine_detection.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// A listening socket of this process on a free port of an address.
class OwnListener {
public:
    // The constructor does not report failure itself: the port stays 0 when the socket cannot be
    // made, bound or set to listen.
    explicit OwnListener(int family)
    {
        WSADATA data{};
        m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
        m_socket = socket(family, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_storage address{};
        int length = 0;
        if (family == AF_INET) {
            auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof *v4;
        } else {
            auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            length = sizeof *v6;
        }
        // The address still holds port 0 here, which tells bind to pick a free port.
        if (m_socket == INVALID_SOCKET || bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
            || listen(m_socket, 1) != 0) {
            return;
        }
        length = sizeof address;
        // Reads back the port that bind picked. It is in network byte order: port 8080 (0x1F90)
        // would read as 0x901F on a little-endian machine without ntohs.
        getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in *>(&address)->sin_port
                                         : reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
    }
    ~OwnListener()
    {
        if (m_socket != INVALID_SOCKET) {
            // The socket is closed while Winsock is still started; WSACleanup then balances the
            // successful WSAStartup.
            closesocket(m_socket);
        }
        if (m_started) {
            WSACleanup();
        }
    }
    OwnListener(const OwnListener &) = delete;
    OwnListener &operator=(const OwnListener &) = delete;

    unsigned short port() const { return m_port; }

private:
    bool m_started = false;
    SOCKET m_socket = INVALID_SOCKET;
    unsigned short m_port = 0;
};

// The test parameter is the address family, AF_INET or AF_INET6.
class TcpListenerTable : public testing::TestWithParam<int> {
protected:
    // The row of the listener's port, or none.
    static std::optional<TcpListenerRow> rowOf(unsigned short port)
    {
        std::vector<TcpListenerRow> rows;
        EXPECT_EQ(readTcpListeners(rows), static_cast<unsigned long>(NO_ERROR));
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const TcpListenerRow &entry) { return entry.port == port; });
        // The row is copied out because `rows` ends with this function.
        return row == rows.end() ? std::nullopt : std::optional<TcpListenerRow>(*row);
    }
};

} // namespace

TEST_P(TcpListenerTable, OwnListenerIsListedWithItsAddress)
{
    const OwnListener listener(GetParam());
    // A machine may lack IPv6, so that case is skipped. For IPv4 a port of 0 is a failure.
    if (listener.port() == 0 && GetParam() == AF_INET6) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    ASSERT_NE(listener.port(), 0);

    const std::optional<TcpListenerRow> row = rowOf(listener.port());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ipv6, GetParam() == AF_INET6);
    if (row->ipv6) {
        EXPECT_EQ(row->address[15], 1);
    } else {
        EXPECT_EQ(row->address[0], 127);
        EXPECT_EQ(row->address[3], 1);
    }
}

TEST_P(TcpListenerTable, OwnListenerIsOwnedByThisProcess)
{
    const OwnListener listener(GetParam());
    if (listener.port() == 0 && GetParam() == AF_INET6) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    const std::optional<TcpListenerRow> row = rowOf(listener.port());
    ASSERT_TRUE(row);
    // Only a pid of 0 under Wine is excused. A wrong pid there, or a 0 on Windows, still fails.
    if (row->pid == 0 && isRunningUnderWine()) {
        // The kiosk reads the host's tables there instead.
        GTEST_SKIP() << "Wine does not name the process of a listener";
    }
    EXPECT_EQ(row->pid, GetCurrentProcessId());
}

INSTANTIATE_TEST_SUITE_P(Families, TcpListenerTable, testing::Values(AF_INET, AF_INET6),
                         [](const testing::TestParamInfo<int> &info) {
                             // Names the test instances by family instead of by index.
                             return info.param == AF_INET ? "IPv4" : "IPv6";
                         });

TEST(AccountSid, ThisProcessRunsAsItsOwnAccount)
{
    std::wstring owner;
    ASSERT_EQ(readProcessAccountSid(GetCurrentProcessId(), owner), static_cast<unsigned long>(ERROR_SUCCESS));
    std::wstring own;
    ASSERT_EQ(readOwnAccountSid(own), static_cast<unsigned long>(ERROR_SUCCESS));
    // The account is read in two ways, through the pid and directly, and both must agree.
    EXPECT_EQ(owner, own);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(owner.rfind(L"S-1-", 0), 0u);
    // Expects the tests to run under an ordinary account; run as LocalSystem, this fails.
    EXPECT_NE(owner, std::wstring(localSystemSid));
    EXPECT_FALSE(accountNameOfSid(owner).empty());
}

TEST(AccountSid, LocalSystemHasAName)
{
    EXPECT_FALSE(accountNameOfSid(localSystemSid).empty());
}

TEST(AccountSid, ANonexistentProcessHasNoAccount)
{
    // The text set beforehand shows that a failed read clears the result and does not leave an old
    // SID in it.
    std::wstring sid = L"left over";
    // Process ids are multiples of four: this one never names a process.
    EXPECT_NE(readProcessAccountSid(3, sid), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_TRUE(sid.empty());
}
