/*
 * Drives real message windows on the test's own thread, with a recorder as their handler. The
 * handler stores each message and either answers it or returns no value, which hands the message
 * to the default procedure. Sent messages reach the handler before SendMessageW returns, while
 * posted ones wait for the pump. The recorder must outlive its window, so the tests declare it
 * first.
 */
#include "message_pump.h"
#include "message_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT testMessage = WM_APP + 7;

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Records the messages it gets and answers testMessage with wParam + lParam.
struct Recorder {
    std::vector<Received> received;
    bool handleSetText = false;

    // The lambda keeps a pointer to this recorder, which therefore must not be moved or destroyed
    // while a window still uses it.
    MessageWindow::Handler handler()
    {
        return [this](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            received.push_back({message, wParam, lParam});
            if (message == testMessage) {
                return static_cast<LRESULT>(wParam) + lParam;
            }
            if (message == WM_SETTEXT && handleSetText) {
                return TRUE;
            }
            return std::nullopt;
        };
    }

    bool got(UINT message) const
    {
        for (const Received &one : received) {
            if (one.message == message) {
                return true;
            }
        }
        return false;
    }
};

// Walks the children of HWND_MESSAGE that have the kiosk's window class. Each hit is the starting
// point of the next search, and null ends the walk.
bool isMessageOnly(HWND window)
{
    HWND found = nullptr;
    while ((found = FindWindowExW(HWND_MESSAGE, found, L"ZephrinKioskMessageWindow", nullptr)) != nullptr) {
        if (found == window) {
            return true;
        }
    }
    return false;
}

std::wstring text(HWND window)
{
    wchar_t buffer[64] = {};
    GetWindowTextW(window, buffer, 64);
    return buffer;
}

} // namespace

TEST(MessageWindow, HandlerAnswersItsMessages)
{
    Recorder recorder;
    MessageWindow window;
    ASSERT_EQ(window.create(recorder.handler()), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(window.isValid());
    // Drops anything recorded during creation, so that exactly one message is expected below.
    recorder.received.clear();

    EXPECT_EQ(SendMessageW(window.get(), testMessage, 40, 2), 42);
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].message, testMessage);
    EXPECT_EQ(recorder.received[0].wParam, 40u);
    EXPECT_EQ(recorder.received[0].lParam, 2);
}

TEST(MessageWindow, UnhandledMessagesGoToTheDefaultProcedure)
{
    for (const bool handled : {false, true}) {
        Recorder recorder;
        recorder.handleSetText = handled;
        MessageWindow window;
        ASSERT_EQ(window.create(recorder.handler()), static_cast<DWORD>(ERROR_SUCCESS));
        SendMessageW(window.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"caption"));
        EXPECT_TRUE(recorder.got(WM_SETTEXT));
        // A handled WM_SETTEXT does not reach the default procedure, which is what stores the
        // caption, so the text stays empty.
        EXPECT_EQ(text(window.get()), handled ? L"" : L"caption") << handled;
    }
}

TEST(MessageWindow, IsMessageOnlyAndInvisible)
{
    Recorder recorder;
    MessageWindow window;
    ASSERT_EQ(window.create(recorder.handler()), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(IsWindowVisible(window.get()));
    EXPECT_NE(GetAncestor(window.get(), GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(isMessageOnly(window.get()));
}

TEST(MessageWindow, PostedMessagesArriveThroughTheThreadsLoop)
{
    Recorder recorder;
    MessageWindow window;
    ASSERT_EQ(window.create(recorder.handler()), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(PostMessageW(window.get(), testMessage, 1, 2));
    // Posting only queues the message; nothing has dispatched it yet.
    EXPECT_FALSE(recorder.got(testMessage));
    EXPECT_TRUE(pumpMessagesUntil([&recorder] { return recorder.got(testMessage); }));
}

TEST(MessageWindow, MoveKeepsTheWindowAndItsHandler)
{
    Recorder recorder;
    MessageWindow first;
    ASSERT_EQ(first.create(recorder.handler()), static_cast<DWORD>(ERROR_SUCCESS));
    const HWND handle = first.get();

    MessageWindow second(std::move(first));
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(second.get(), handle);
    MessageWindow third;
    third = std::move(second);
    EXPECT_FALSE(second.isValid());
    ASSERT_EQ(third.get(), handle);
    // The answer 5 + 6 = 11 shows that the handler moved along with the window, through both the
    // constructor and the assignment.
    EXPECT_EQ(SendMessageW(handle, testMessage, 5, 6), 11);
}

TEST(MessageWindow, DestroyEndsTheWindowWithoutCallingTheHandler)
{
    Recorder recorder;
    MessageWindow window;
    ASSERT_EQ(window.create(recorder.handler()), static_cast<DWORD>(ERROR_SUCCESS));
    // Copied before destroy(), to ask Windows itself afterwards whether the window is gone.
    const HWND handle = window.get();
    recorder.received.clear();

    window.destroy();
    EXPECT_FALSE(window.isValid());
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(recorder.received.empty());
}

TEST(MessageWindow, CloseRequestDoesNotDestroyIt)
{
    Recorder recorder;
    MessageWindow window;
    ASSERT_EQ(window.create(recorder.handler()), static_cast<DWORD>(ERROR_SUCCESS));
    SendMessageW(window.get(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(recorder.got(WM_CLOSE));
    // The recorder leaves WM_CLOSE unanswered, and the default procedure of Windows would destroy
    // the window for it, so MessageWindow has to keep the message from getting there.
    EXPECT_TRUE(IsWindow(window.get()));
}
