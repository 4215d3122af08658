/*
 * Keeps a queue of toasts whose first entry is the one on screen, and moves the shell's balloon
 * along with it. show(), cancel() and the shell's events change m_toasts; displayFront() then
 * brings up the next toast the shell accepts, or removes the icon when none is left. m_iconAdded
 * records whether the icon is believed to exist, so displayBalloon() adds it on demand. The
 * shell's messages come in through handle(), which the hidden window calls.
 */
#include "tray_toasts.h"

#include "system_error.h"
#include "system_error_text.h"

#include <shellapi.h>

#include <algorithm>

namespace {

// Copies as much of the text as fits, without splitting a surrogate pair.
template <std::size_t N>
void copyTruncated(wchar_t (&target)[N], const std::wstring &text)
{
    std::size_t count = std::min(text.size(), N - 1);
    // With N = 256, a text whose character 254 is the first half of a pair is cut to 254 units
    // instead of 255.
    if (count < text.size() && count > 0 && IS_HIGH_SURROGATE(text[count - 1])) {
        --count;
    }
    text.copy(target, count);
    target[count] = L'\0';
}

// The window and uID name the icon in each shell call, so they have to be the same for adding,
// changing and deleting.
NOTIFYICONDATAW iconData(HWND window, UINT flags)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = TrayToasts::iconId;
    data.uFlags = flags;
    return data;
}

} // namespace

TrayToasts::TrayToasts(HICON icon, std::wstring tooltip, ErrorLog errorLog)
    : m_icon(icon ? icon : LoadIconW(nullptr, IDI_APPLICATION))
    , m_tooltip(std::move(tooltip))
    , m_errorLog(std::move(errorLog))
    , m_taskbarCreated(RegisterWindowMessageW(L"TaskbarCreated"))
{
}

TrayToasts::~TrayToasts()
{
    // Has to happen in the destructor's body, while m_window still has its handle; the members are
    // destroyed after it.
    if (m_iconAdded) {
        removeIcon();
    }
}

std::vector<int> TrayToasts::activeIds() const
{
    std::vector<int> ids;
    ids.reserve(m_toasts.size());
    for (const Toast &toast : m_toasts) {
        ids.push_back(toast.id);
    }
    return ids;
}

std::optional<int> TrayToasts::displayedId() const
{
    // Toasts the shell refuses are dropped, so the first one is on screen.
    if (m_toasts.empty()) {
        return std::nullopt;
    }
    return m_toasts.front().id;
}

DWORD TrayToasts::show(int id, const std::wstring &title, const std::wstring &body)
{
    if (!m_window.isValid()) {
        const auto handler = [this](UINT message, WPARAM, LPARAM lParam) { return handle(message, lParam); };
        if (const DWORD error = m_window.create(handler, MessageWindow::Kind::HiddenTopLevel)) {
            return error;
        }
        // An elevated process gets the shell's restart notice only when it allows it.
        ChangeWindowMessageFilterEx(m_window.get(), m_taskbarCreated, MSGFLT_ALLOW, nullptr);
    }
    auto found = find(id);
    if (found == m_toasts.end()) {
        m_toasts.push_back({id, title, body});
        found = std::prev(m_toasts.end());
    } else {
        found->title = title;
        found->body = body;
    }
    // A waiting toast does not reach the shell yet. If it is refused later, displayFront() logs
    // that, as this call has long returned.
    if (found != m_toasts.begin()) {
        return ERROR_SUCCESS;
    }
    const DWORD error = displayBalloon(m_toasts.front());
    if (error != ERROR_SUCCESS) {
        // Also drops a displayed toast whose new text was refused. The caller gets this toast's
        // error, while those of the following toasts go to the log.
        m_toasts.erase(m_toasts.begin());
        displayFront();
    }
    return error;
}

DWORD TrayToasts::cancel(int id)
{
    const auto found = find(id);
    if (found == m_toasts.end()) {
        return ERROR_SUCCESS;
    }
    // Has to be worked out before the erase, which invalidates the iterator.
    const bool displayed = found == m_toasts.begin();
    m_toasts.erase(found);
    if (!displayed) {
        return ERROR_SUCCESS;
    }
    if (m_toasts.empty()) {
        return removeIcon();
    }
    // The old balloon is taken away first, so that it does not stay up if the shell refuses the
    // next toasts.
    const DWORD error = hideBalloon();
    displayFront();
    return error;
}

std::optional<LRESULT> TrayToasts::handle(UINT message, LPARAM lParam)
{
    if (message == callbackMessage) {
        // The callback message counts as handled even for another icon id; only the event is
        // ignored.
        if (HIWORD(lParam) == iconId) {
            onIconEvent(LOWORD(lParam));
        }
        return 0;
    }
    // Registration gives 0 on failure, which is also the number of WM_NULL; without the first test
    // such a message would pass for a taskbar restart.
    if (m_taskbarCreated != 0 && message == m_taskbarCreated) {
        onTaskbarCreated();
        return 0;
    }
    return std::nullopt;
}

void TrayToasts::onIconEvent(UINT event)
{
    if (event != NIN_BALLOONUSERCLICK && event != NIN_BALLOONTIMEOUT && event != NIN_BALLOONHIDE) {
        return;
    }
    // An event can still arrive after the last toast has been cancelled.
    if (m_toasts.empty()) {
        return;
    }
    // The id is copied because the toast is gone when the handler is called.
    const int id = m_toasts.front().id;
    m_toasts.erase(m_toasts.begin());
    displayFront();
    // The handler comes last, when queue and display are settled, so it may call show() or
    // cancel() itself.
    if (event == NIN_BALLOONUSERCLICK && m_opened) {
        m_opened(id);
    }
}

void TrayToasts::onTaskbarCreated()
{
    if (m_toasts.empty()) {
        return;
    }
    // A restarted shell has lost the icon; a taskbar merely rebuilt may
    // still have it, and adding it again would fail.
    removeIcon();
    // removeIcon() has cleared m_iconAdded, so this adds the icon again and shows the front
    // toast's balloon once more.
    displayFront();
}

std::vector<TrayToasts::Toast>::iterator TrayToasts::find(int id)
{
    return std::find_if(m_toasts.begin(), m_toasts.end(), [id](const Toast &toast) { return toast.id == id; });
}

void TrayToasts::displayFront()
{
    // Ends at the first toast the shell accepts: with {1, 2, 3} and 1 refused, 1 is logged and
    // dropped, 2 is displayed and 3 keeps waiting.
    while (!m_toasts.empty()) {
        const DWORD error = displayBalloon(m_toasts.front());
        if (error == ERROR_SUCCESS) {
            return;
        }
        if (m_errorLog) {
            m_errorLog(L"Cannot show toast " + std::to_wstring(m_toasts.front().id) + L": " + systemErrorText(error));
        }
        m_toasts.erase(m_toasts.begin());
    }
    // Reached only with an empty queue. The flag may already be false, for instance when adding
    // the icon was what failed.
    if (m_iconAdded) {
        removeIcon();
    }
}

DWORD TrayToasts::displayBalloon(const Toast &toast)
{
    if (!m_iconAdded) {
        if (const DWORD error = addIcon()) {
            return error;
        }
    }
    NOTIFYICONDATAW data = iconData(m_window.get(), NIF_INFO);
    copyTruncated(data.szInfoTitle, toast.title);
    // An empty text would take the balloon away instead of showing it.
    copyTruncated(data.szInfo, toast.body.empty() ? std::wstring(L" ") : toast.body);
    // NIIF_USER makes the shell take the picture from hBalloonIcon.
    data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON;
    data.hBalloonIcon = m_icon;
    return Shell_NotifyIconW(NIM_MODIFY, &data) ? static_cast<DWORD>(ERROR_SUCCESS) : lastSystemError();
}

DWORD TrayToasts::hideBalloon()
{
    // The data is zeroed, so szInfo is empty, and with NIF_INFO that takes the balloon away while
    // the icon stays.
    NOTIFYICONDATAW data = iconData(m_window.get(), NIF_INFO);
    return Shell_NotifyIconW(NIM_MODIFY, &data) ? static_cast<DWORD>(ERROR_SUCCESS) : lastSystemError();
}

DWORD TrayToasts::addIcon()
{
    // NIF_SHOWTIP is needed because version 4 otherwise suppresses the standard tooltip.
    NOTIFYICONDATAW data = iconData(m_window.get(), NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    data.uCallbackMessage = callbackMessage;
    data.hIcon = m_icon;
    copyTruncated(data.szTip, m_tooltip);
    if (!Shell_NotifyIconW(NIM_ADD, &data)) {
        return lastSystemError();
    }
    m_iconAdded = true;
    // The version belongs to the icon just added and has to be set after each NIM_ADD. Without it
    // the shell packs lParam differently, and handle() would not find the icon id in the high
    // word.
    data.uVersion = NOTIFYICON_VERSION_4;
    if (!Shell_NotifyIconW(NIM_SETVERSION, &data)) {
        // Read before removeIcon(), whose own shell call may change the last error.
        const DWORD error = lastSystemError();
        removeIcon();
        return error;
    }
    return ERROR_SUCCESS;
}

DWORD TrayToasts::removeIcon()
{
    // Cleared even if the deletion fails, so the next toast tries to add the icon again.
    m_iconAdded = false;
    NOTIFYICONDATAW data = iconData(m_window.get(), 0);
    return Shell_NotifyIconW(NIM_DELETE, &data) ? static_cast<DWORD>(ERROR_SUCCESS) : lastSystemError();
}
