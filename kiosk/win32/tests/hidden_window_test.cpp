#include "message_pump.h"
#include "message_window.h"

#include <gtest/gtest.h>

// Broadcasts such as "TaskbarCreated" reach top-level windows only.
TEST(MessageWindow, OnlyTheHiddenTopLevelKindGetsBroadcasts)
{
    const UINT broadcast = RegisterWindowMessageW(L"KioskWin32TestBroadcast");
    ASSERT_NE(broadcast, 0u);
    int messageOnlyGot = 0;
    int hiddenGot = 0;
    const auto counter = [broadcast](int &count) {
        return [broadcast, &count](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == broadcast) {
                ++count;
                return 0;
            }
            return std::nullopt;
        };
    };
    MessageWindow messageOnly;
    MessageWindow hidden;
    ASSERT_EQ(messageOnly.create(counter(messageOnlyGot)), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(hidden.create(counter(hiddenGot), MessageWindow::Kind::HiddenTopLevel),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(IsWindowVisible(hidden.get()));
    EXPECT_EQ(GetAncestor(hidden.get(), GA_PARENT), GetDesktopWindow());

    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, broadcast, 0, 0));
    // Both windows belong to this thread, and the pump dispatches all that is
    // queued: a broadcast for the message-only window would have come too.
    EXPECT_TRUE(pumpMessagesUntil([&hiddenGot] { return hiddenGot > 0; }));
    EXPECT_EQ(hiddenGot, 1);
    EXPECT_EQ(messageOnlyGot, 0);
}
