/*
 * Sends session change messages to the window of a SessionSwitchWatch and compares the method
 * names it hands to its callback. Messages are sent directly where one result is examined, and
 * posted where delivery through the thread's message loop is the point.
 */
#include "message_pump.h"
#include "session_switch_watch.h"

#include <wtsapi32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the calls in order. `calls` is declared before `watch`, so it exists before the callback
// can run and outlives the watch.
struct Watch {
    Watch()
        : watch([this](const std::wstring &method) { calls.push_back(method); })
    {
    }
    std::vector<std::wstring> calls;
    SessionSwitchWatch watch;
};

} // namespace

TEST(SessionSwitchWatch, RegistersItsWindowForThisSession)
{
    Watch watch;
    ASSERT_NE(watch.watch.window(), nullptr);
    EXPECT_EQ(watch.watch.registrationError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(watch.calls.empty());
}

TEST(SessionSwitchWatch, ConnectsActivateAndDisconnectsDeactivate)
{
    const std::vector<std::pair<WPARAM, std::vector<std::wstring>>> cases = {
        {WTS_CONSOLE_CONNECT, {L"activate"}},
        {WTS_REMOTE_CONNECT, {L"activate"}},
        {WTS_CONSOLE_DISCONNECT, {L"deactivate"}},
        {WTS_REMOTE_DISCONNECT, {L"deactivate"}},
        {WTS_SESSION_LOCK, {}},
        {WTS_SESSION_UNLOCK, {}},
        {WTS_SESSION_LOGON, {}},
        {WTS_SESSION_LOGOFF, {}},
        {WTS_SESSION_REMOTE_CONTROL, {}},
    };
    for (const auto &[change, expected] : cases) {
        // A new watch for each case starts with no calls. SendMessageW returns after the window
        // has handled the message, so no pumping is needed.
        Watch watch;
        EXPECT_EQ(SendMessageW(watch.watch.window(), WM_WTSSESSION_CHANGE, change, 1), 0);
        EXPECT_EQ(watch.calls, expected) << change;
    }
}

TEST(SessionSwitchWatch, OtherMessagesCallNothing)
{
    Watch watch;
    // The same wParam values would cause calls under WM_WTSSESSION_CHANGE, so the message number
    // has to be what decides.
    SendMessageW(watch.watch.window(), WM_APP, WTS_CONSOLE_CONNECT, 1);
    SendMessageW(watch.watch.window(), WM_USER, WTS_CONSOLE_DISCONNECT, 1);
    EXPECT_TRUE(watch.calls.empty());
}

TEST(SessionSwitchWatch, PostedChangesArriveThroughTheThreadsLoop)
{
    Watch watch;
    ASSERT_TRUE(PostMessageW(watch.watch.window(), WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT, 1));
    ASSERT_TRUE(PostMessageW(watch.watch.window(), WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1));
    ASSERT_TRUE(PostMessageW(watch.watch.window(), WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, 1));
    // The lock is queued between the two others, so it has been handled by the time the second
    // call arrives, and it must add none.
    EXPECT_TRUE(pumpMessagesUntil([&watch] { return watch.calls.size() >= 2; }));
    EXPECT_EQ(watch.calls, (std::vector<std::wstring>{L"deactivate", L"activate"}));
}
