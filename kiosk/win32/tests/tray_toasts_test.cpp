/*
 * Runs TrayToasts against the real shell and checks its queue, its icon and its callbacks. The
 * Toasts fixture records logged errors and clicked ids, and plays the shell by sending the icon's
 * callback message to the window. SendMessageW on the window's own thread returns only after the
 * handler has run, so results can be checked on the next line. Two helpers go to Shell_NotifyIconW
 * directly, so that the icon's existence is not taken from hasIcon() alone. A desktop with a
 * running taskbar is needed.
 */
#include "message_pump.h"
#include "tray_toasts.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int>;

// The constructor's lambdas capture this, so the fixture has to stay where it was built; the
// non-copyable TrayToasts member keeps it from being copied or moved.
struct Toasts {
    Toasts()
        : toasts(nullptr, L"Kiosk test toasts", [this](const std::wstring &line) { errors.push_back(line); })
    {
        // Takes a snapshot of the queue during the callback, which shows whether the clicked toast
        // was already removed by then.
        toasts.setOpenedHandler([this](int id) {
            opened.push_back(id);
            activeWhenOpened = toasts.activeIds();
        });
    }

    // Shows each id with the title "Title <id>".
    void showAll(const Ids &ids)
    {
        // A failed ASSERT leaves showAll only, and the calling test goes on with the toasts shown
        // so far.
        for (int id : ids) {
            ASSERT_EQ(toasts.show(id, L"Title " + std::to_wstring(id), L"Body " + std::to_wstring(id)),
                      static_cast<DWORD>(ERROR_SUCCESS));
        }
    }

    // What the shell sends with NOTIFYICON_VERSION_4: the anchor point in
    // wParam, the event and the icon's id in lParam.
    LRESULT sendIconEvent(UINT event, UINT icon = TrayToasts::iconId)
    {
        // The window exists only after a first toast, so call showAll before this. The event sits
        // in the low word and the icon id in the high word, as TrayToasts::handle reads them; the
        // point (100, 200) is arbitrary because handle ignores wParam.
        return SendMessageW(toasts.window(), TrayToasts::callbackMessage, MAKEWPARAM(100, 200),
                            MAKELPARAM(event, icon));
    }

    // These three vectors are declared before toasts and so are destroyed after it: a callback
    // during its destruction would still find them alive.
    std::vector<std::wstring> errors;
    Ids opened;
    Ids activeWhenOpened;
    TrayToasts toasts;
};

// Asks the shell itself whether the icon exists: changing a missing icon fails.
bool shellHasIcon(HWND window)
{
    // The window and uID together identify the icon. The probe has a side effect: when the icon
    // exists, its tooltip becomes "probe".
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = TrayToasts::iconId;
    data.uFlags = NIF_TIP;
    wcscpy_s(data.szTip, L"probe");
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Leaves TrayToasts believing that its icon is still there, since its own flag is not touched.
// This is the state after a shell restart.
void deleteIconBehindItsBack(HWND window)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = TrayToasts::iconId;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
}

} // namespace

TEST(TrayToasts, FirstToastIsDisplayedAndTheOthersWait)
{
    Toasts toasts;
    EXPECT_FALSE(toasts.toasts.hasIcon());
    EXPECT_EQ(toasts.toasts.displayedId(), std::nullopt);
    // The ids are out of numerical order to show that the queue keeps the order of the calls.
    toasts.showAll({4, 2, 9});
    EXPECT_EQ(toasts.toasts.activeIds(), (Ids{4, 2, 9}));
    EXPECT_EQ(toasts.toasts.displayedId(), 4);
    EXPECT_TRUE(toasts.toasts.hasIcon());
    EXPECT_TRUE(shellHasIcon(toasts.toasts.window()));
    // The window is a hidden top-level one that only receives messages.
    EXPECT_FALSE(IsWindowVisible(toasts.toasts.window()));
    EXPECT_TRUE(toasts.errors.empty());
}

// A click, a time-out and a dismissal each take toast 1 off the queue and bring up toast 2 on the
// same icon; only the click reaches the opened handler.
TEST(TrayToasts, BalloonEventsEndTheDisplayedToast)
{
    struct Case {
        UINT event;
        Ids opened;
    };
    for (const Case &one : std::vector<Case>{
             {NIN_BALLOONUSERCLICK, {1}},
             {NIN_BALLOONTIMEOUT, {}},
             {NIN_BALLOONHIDE, {}},
         }) {
        // A new fixture per case gives each event a full queue of two.
        Toasts toasts;
        toasts.showAll({1, 2});
        EXPECT_EQ(toasts.sendIconEvent(one.event), 0);
        EXPECT_EQ(toasts.opened, one.opened) << one.event;
        EXPECT_EQ(toasts.toasts.activeIds(), (Ids{2})) << one.event;
        EXPECT_EQ(toasts.toasts.displayedId(), 2) << one.event;
        EXPECT_TRUE(shellHasIcon(toasts.toasts.window())) << one.event;
    }
}

// The first four events are real icon events that do not end a balloon. The last two would end
// one, but carry icon id 2 instead of 1, so handle drops them.
TEST(TrayToasts, OtherEventsAndOtherIconsChangeNothing)
{
    struct Case {
        UINT event;
        UINT icon;
    };
    for (const Case &one : std::vector<Case>{
             {NIN_BALLOONSHOW, TrayToasts::iconId},
             {NIN_SELECT, TrayToasts::iconId},
             {WM_LBUTTONUP, TrayToasts::iconId},
             {WM_CONTEXTMENU, TrayToasts::iconId},
             {NIN_BALLOONUSERCLICK, TrayToasts::iconId + 1},
             {NIN_BALLOONTIMEOUT, TrayToasts::iconId + 1},
         }) {
        Toasts toasts;
        toasts.showAll({1, 2});
        toasts.sendIconEvent(one.event, one.icon);
        EXPECT_TRUE(toasts.opened.empty()) << one.event;
        EXPECT_EQ(toasts.toasts.activeIds(), (Ids{1, 2})) << one.event;
    }
}

// Posts the click instead of sending it, so it is handled only once the message loop dispatches
// it.
TEST(TrayToasts, ClickPostedLikeTheShellArrivesThroughTheLoop)
{
    Toasts toasts;
    toasts.showAll({5, 6});
    ASSERT_TRUE(PostMessageW(toasts.toasts.window(), TrayToasts::callbackMessage, 0,
                             MAKELPARAM(NIN_BALLOONUSERCLICK, TrayToasts::iconId)));
    EXPECT_TRUE(pumpMessagesUntil([&toasts] { return !toasts.opened.empty(); }));
    EXPECT_EQ(toasts.opened, (Ids{5}));
    // Needs no further pumping: the next toast is displayed before the opened handler runs, so 6
    // is in front as soon as opened is filled.
    EXPECT_EQ(toasts.toasts.displayedId(), 6);
}

TEST(TrayToasts, OpenedHandlerSeesTheToastGoneAndMayShowAnother)
{
    Toasts toasts;
    toasts.showAll({1, 2});
    // Replaces the fixture's handler, so this one has to do the recording itself.
    toasts.toasts.setOpenedHandler([&toasts](int id) {
        toasts.opened.push_back(id);
        toasts.activeWhenOpened = toasts.toasts.activeIds();
        // Toast 2 is already at the front when the handler runs, so 3 is appended behind it and
        // the queue becomes {2, 3}.
        toasts.toasts.show(3, L"Follow-up", L"Shown from the handler");
    });
    toasts.sendIconEvent(NIN_BALLOONUSERCLICK);
    EXPECT_EQ(toasts.opened, (Ids{1}));
    EXPECT_EQ(toasts.activeWhenOpened, (Ids{2}));
    EXPECT_EQ(toasts.toasts.activeIds(), (Ids{2, 3}));
}

// Covers the displayed toast, a waiting one, the last one and the unknown id 8, which succeeds and
// changes nothing. Cancelling 1 moves the display on to 2; in the other cases 1 stays displayed.
TEST(TrayToasts, CancelRemovesTheToastWhereverItStands)
{
    struct Case {
        int cancelled;
        Ids active;
    };
    for (const Case &one : std::vector<Case>{
             {1, {2, 3}},
             {2, {1, 3}},
             {3, {1, 2}},
             {8, {1, 2, 3}},
         }) {
        Toasts toasts;
        toasts.showAll({1, 2, 3});
        EXPECT_EQ(toasts.toasts.cancel(one.cancelled), static_cast<DWORD>(ERROR_SUCCESS)) << one.cancelled;
        EXPECT_EQ(toasts.toasts.activeIds(), one.active) << one.cancelled;
        EXPECT_EQ(toasts.toasts.displayedId(), one.active.front()) << one.cancelled;
        EXPECT_TRUE(shellHasIcon(toasts.toasts.window())) << one.cancelled;
        EXPECT_TRUE(toasts.opened.empty());
    }
}

TEST(TrayToasts, ShowingAnIdAgainReplacesItsTextInPlace)
{
    Toasts toasts;
    toasts.showAll({1, 2, 3});
    // Toast 1 is at the front, so this call goes to the shell again; toast 3 is waiting, so the
    // next call changes only its stored text.
    ASSERT_EQ(toasts.toasts.show(1, L"New title 1", L"New body 1"), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(toasts.toasts.show(3, L"New title 3", L"New body 3"), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(toasts.toasts.activeIds(), (Ids{1, 2, 3}));
    EXPECT_EQ(toasts.toasts.displayedId(), 1);
    const auto &all = toasts.toasts.toasts();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].title, L"New title 1");
    EXPECT_EQ(all[0].body, L"New body 1");
    EXPECT_EQ(all[1].title, L"Title 2");
    EXPECT_EQ(all[2].title, L"New title 3");
    EXPECT_EQ(all[2].body, L"New body 3");
}

// The cancel ending removes the icon in cancel() itself, while the three events get there through
// displayFront() finding the queue empty.
TEST(TrayToasts, IconGoesWithTheLastToastAndReturnsWithTheNext)
{
    const std::vector<std::pair<const char *, std::function<void(Toasts &)>>> endings = {
        {"cancel", [](Toasts &toasts) { EXPECT_EQ(toasts.toasts.cancel(7), static_cast<DWORD>(ERROR_SUCCESS)); }},
        {"click", [](Toasts &toasts) { toasts.sendIconEvent(NIN_BALLOONUSERCLICK); }},
        {"time-out", [](Toasts &toasts) { toasts.sendIconEvent(NIN_BALLOONTIMEOUT); }},
        {"dismissal", [](Toasts &toasts) { toasts.sendIconEvent(NIN_BALLOONHIDE); }},
    };
    for (const auto &[name, end] : endings) {
        Toasts toasts;
        toasts.showAll({7});
        ASSERT_TRUE(shellHasIcon(toasts.toasts.window())) << name;
        end(toasts);
        EXPECT_TRUE(toasts.toasts.activeIds().empty()) << name;
        EXPECT_FALSE(toasts.toasts.hasIcon()) << name;
        EXPECT_FALSE(shellHasIcon(toasts.toasts.window())) << name;

        // The window outlives the icon, so this adds a new icon to the same window.
        toasts.showAll({8});
        EXPECT_TRUE(toasts.toasts.hasIcon()) << name;
        EXPECT_TRUE(shellHasIcon(toasts.toasts.window())) << name;
    }
}

TEST(TrayToasts, RestartedTaskbarGetsTheIconBack)
{
    Toasts toasts;
    toasts.showAll({1, 2});
    deleteIconBehindItsBack(toasts.toasts.window());
    ASSERT_FALSE(shellHasIcon(toasts.toasts.window()));

    // RegisterWindowMessageW gives the same number for the same name throughout the session, so
    // this matches the number TrayToasts registered. Its attempt to delete the missing icon fails
    // without being logged, then the icon is added anew and toast 1 is displayed again.
    SendMessageW(toasts.toasts.window(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(shellHasIcon(toasts.toasts.window()));
    EXPECT_EQ(toasts.toasts.activeIds(), (Ids{1, 2}));
    EXPECT_EQ(toasts.toasts.displayedId(), 1);
    EXPECT_TRUE(toasts.errors.empty());

    // A taskbar that kept the icon gets no second one.
    SendMessageW(toasts.toasts.window(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(shellHasIcon(toasts.toasts.window()));
    EXPECT_EQ(toasts.toasts.activeIds(), (Ids{1, 2}));
    EXPECT_TRUE(toasts.errors.empty());
}

TEST(TrayToasts, TextsTheBalloonCannotHoldAreStillShown)
{
    Toasts toasts;
    const std::wstring longTitle(300, L'T');
    // A surrogate pair straddling the body's limit of 255 characters.
    const std::wstring longBody = std::wstring(254, L'b') + L"\U0001F600" + std::wstring(100, L'b');
    // The title is cut to the 63 characters that fit beside the final null. The body has 356
    // units; a cut at 255 would keep half of the pair, so 254 are copied.
    EXPECT_EQ(toasts.toasts.show(1, longTitle, longBody), static_cast<DWORD>(ERROR_SUCCESS));
    // Success here means only that toast 2 was queued. The shell first sees it after the time-out
    // below, and a refusal would then show up in errors.
    EXPECT_EQ(toasts.toasts.show(2, L"Title only", L""), static_cast<DWORD>(ERROR_SUCCESS));
    toasts.sendIconEvent(NIN_BALLOONTIMEOUT);
    EXPECT_EQ(toasts.toasts.displayedId(), 2);
    ASSERT_EQ(toasts.toasts.toasts().size(), 1u);
    // The stored body stays empty; the space that keeps the balloon visible goes only into the
    // data for the shell.
    EXPECT_EQ(toasts.toasts.toasts().front().body, L"");
    EXPECT_TRUE(toasts.errors.empty());
}

TEST(TrayToasts, DestructionRemovesTheIcon)
{
    HWND window = nullptr;
    {
        Toasts toasts;
        toasts.showAll({1});
        // Keeps the bare handle, because the object that owns the window is gone when the checks
        // after the block run.
        window = toasts.toasts.window();
        ASSERT_TRUE(shellHasIcon(window));
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(shellHasIcon(window));
}
