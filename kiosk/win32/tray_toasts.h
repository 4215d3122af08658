#pragma once

#include "message_window.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Desktop toasts known by integer ids, shown as balloon notifications of a
// notification-area icon of their own (Windows 10 and 11 show them as
// toasts). The shell shows one balloon per icon at a time, so the toasts form
// a queue: the first is displayed, the others wait their turn. The icon is
// added with the first toast and removed when none is left.
//
// A toast stays active until it is cancelled, clicked, times out or is
// dismissed; the shell reports the last three to the icon's window, which
// belongs to the creating thread: its message loop must run. Neither copied
// nor moved: the window calls back here.
class TrayToasts {
public:
    struct Toast {
        int id = 0;
        std::wstring title;
        std::wstring body;
    };
    using OpenedHandler = std::function<void(int id)>;
    using ErrorLog = std::function<void(const std::wstring &message)>;

    // The icon's message to its window: with NOTIFYICON_VERSION_4, the event
    // (NIN_BALLOONUSERCLICK...) is LOWORD(lParam) and the icon's id
    // HIWORD(lParam).
    static constexpr UINT callbackMessage = WM_APP + 0x54;
    static constexpr UINT iconId = 1;

    // icon is not owned and must outlive this object; nullptr gives the
    // standard application icon. errorLog gets "Cannot show toast <id>: ..."
    // for a waiting toast the shell refused when its turn came.
    TrayToasts(HICON icon, std::wstring tooltip, ErrorLog errorLog = {});
    ~TrayToasts();
    TrayToasts(const TrayToasts &) = delete;
    TrayToasts &operator=(const TrayToasts &) = delete;

    // Called after a click on a toast's balloon has removed it.
    void setOpenedHandler(OpenedHandler handler) { m_opened = std::move(handler); }

    // Adds a toast at the end of the queue, or replaces the text of the toast
    // with this id where it stands. Returns the system's code; a toast the
    // shell refused to display is not kept.
    DWORD show(int id, const std::wstring &title, const std::wstring &body);

    // Removes the toast; when it is displayed, its balloon goes and the next
    // is displayed. An unknown id is not an error. Returns the system's code
    // of taking the balloon or the icon away.
    DWORD cancel(int id);

    const std::vector<Toast> &toasts() const { return m_toasts; }
    std::vector<int> activeIds() const;
    std::optional<int> displayedId() const;
    bool hasIcon() const { return m_iconAdded; }

    // The icon's window; none until the first toast is shown.
    HWND window() const { return m_window.get(); }

private:
    std::optional<LRESULT> handle(UINT message, LPARAM lParam);
    void onIconEvent(UINT event);
    void onTaskbarCreated();

    std::vector<Toast>::iterator find(int id);
    void displayFront();
    DWORD displayBalloon(const Toast &toast);
    DWORD hideBalloon();
    DWORD addIcon();
    DWORD removeIcon();

    HICON m_icon;
    std::wstring m_tooltip;
    ErrorLog m_errorLog;
    OpenedHandler m_opened;
    UINT m_taskbarCreated;
    MessageWindow m_window;
    std::vector<Toast> m_toasts;
    bool m_iconAdded = false;
};
