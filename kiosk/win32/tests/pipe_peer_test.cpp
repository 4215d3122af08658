/*
 * Joins both ends of a named pipe within this process and asks who is at the other end. As the
 * process talks to itself, the expected process ID and account are its own. A handle that is no
 * pipe must give an error and clear the outputs.
 */
#include "account_sid.h"
#include "pipe_peer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Both ends of a named pipe, in this process.
struct PipePair {
    HANDLE server = INVALID_HANDLE_VALUE;
    HANDLE client = INVALID_HANDLE_VALUE;

    PipePair()
    {
        // The process ID keeps test runs at the same time from meeting on one name, as the pipe
        // allows a single instance.
        const std::wstring name = L"\\\\.\\pipe\\zephrin-pipe-peer-test-" + std::to_wstring(GetCurrentProcessId());
        server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
        // The open connects to the instance just created, without a ConnectNamedPipe call. Failure
        // leaves INVALID_HANDLE_VALUE, which the tests check for.
        client = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~PipePair()
    {
        for (HANDLE handle : {client, server}) {
            if (handle != INVALID_HANDLE_VALUE) {
                CloseHandle(handle);
            }
        }
    }
    // A copy would close the same two handles a second time.
    PipePair(const PipePair &) = delete;
    PipePair &operator=(const PipePair &) = delete;
};

} // namespace

TEST(PipePeer, EachEndSeesTheProcessAtTheOther)
{
    PipePair pipe;
    ASSERT_NE(pipe.server, INVALID_HANDLE_VALUE);
    ASSERT_NE(pipe.client, INVALID_HANDLE_VALUE);
    for (HANDLE end : {pipe.server, pipe.client}) {
        unsigned long processId = 0;
        ASSERT_EQ(readPipePeerProcessId(end, processId), static_cast<unsigned long>(ERROR_SUCCESS));
        EXPECT_EQ(processId, GetCurrentProcessId());
    }
}

TEST(PipePeer, PeerAccountIsOursForOurOwnClient)
{
    PipePair pipe;
    ASSERT_NE(pipe.client, INVALID_HANDLE_VALUE);
    std::wstring own;
    ASSERT_EQ(readOwnAccountSid(own), static_cast<unsigned long>(ERROR_SUCCESS));
    std::wstring peer;
    ASSERT_EQ(readPipePeerAccountSid(pipe.server, peer), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(peer, own);
}

TEST(PipePeer, AHandleThatIsNoPipeGivesTheSystemsCode)
{
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    // Starts non-zero, so the 0 expected below can only come from the call.
    unsigned long processId = 7;
    EXPECT_NE(readPipePeerProcessId(event, processId), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_EQ(processId, 0u);
    std::wstring sid = L"left over";
    EXPECT_NE(readPipePeerAccountSid(event, sid), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_TRUE(sid.empty());
    CloseHandle(event);
}
