/*
 * Creates an invisible window and passes its messages to a std::function. The handler's address
 * travels through CreateWindowExW into the window's user data and is looked up there for each
 * message; what the handler leaves unanswered goes to the system's default, except a close
 * request. MessageWindow owns the window and the heap copy of the handler, and the window must be
 * cut off from the handler before that copy is freed.
 */
#include "message_window.h"

#include "system_error.h"

#include <utility>

namespace {

constexpr const wchar_t *className = L"ZephrinKioskMessageWindow";

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sent while CreateWindowExW is still running, so the handler gets this message and the later
    // ones of the creation before create() has set m_window. A message that comes earlier finds
    // null user data and skips the handler.
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    const auto *handler = reinterpret_cast<const MessageWindow::Handler *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (handler && *handler) {
        if (const std::optional<LRESULT> result = (*handler)(message, wParam, lParam)) {
            return *result;
        }
    }
    // The window lives as long as its owner: a close request (a polite
    // "quit" sent to every window of the process) must not destroy it.
    if (message == WM_CLOSE) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The module holding this code, which may be a DLL rather than the program.
HINSTANCE thisModule()
{
    HMODULE module = nullptr;
    // The module is found by the address of a function inside it. Its reference count stays
    // unchanged, so there is nothing to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&windowProcedure), &module);
    return module;
}

DWORD registerWindowClass()
{
    // Runs once per process, also when several threads arrive together, and the result is kept: a
    // failed registration is not tried again. A class that already exists counts as success.
    static const DWORD status = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = thisModule();
        windowClass.lpszClassName = className;
        if (RegisterClassExW(&windowClass) != 0) {
            return static_cast<DWORD>(ERROR_SUCCESS);
        }
        const DWORD error = lastSystemError();
        return error == ERROR_CLASS_ALREADY_EXISTS ? static_cast<DWORD>(ERROR_SUCCESS) : error;
    }();
    return status;
}

} // namespace

MessageWindow::~MessageWindow()
{
    destroy();
}

MessageWindow::MessageWindow(MessageWindow &&other) noexcept
    : m_window(std::exchange(other.m_window, nullptr))
    , m_handler(std::move(other.m_handler))
{
}

MessageWindow &MessageWindow::operator=(MessageWindow &&other) noexcept
{
    if (this != &other) {
        // Ends this object's old window while its own handler still exists; only then is the
        // handler replaced.
        destroy();
        m_window = std::exchange(other.m_window, nullptr);
        m_handler = std::move(other.m_handler);
    }
    return *this;
}

DWORD MessageWindow::create(Handler handler, Kind kind)
{
    destroy();
    if (const DWORD status = registerWindowClass(); status != ERROR_SUCCESS) {
        return status;
    }
    // Holds the handler during creation and frees it if that fails. Moving the unique_ptr into
    // m_handler later leaves the address given to the window unchanged.
    auto owned = std::make_unique<Handler>(std::move(handler));
    const bool messageOnly = kind == Kind::MessageOnly;
    const HWND window = CreateWindowExW(0, className, L"", messageOnly ? 0 : WS_POPUP, 0, 0, 0, 0,
                                        messageOnly ? HWND_MESSAGE : nullptr, nullptr, thisModule(), owned.get());
    if (!window) {
        return lastSystemError();
    }
    m_window = window;
    m_handler = std::move(owned);
    return ERROR_SUCCESS;
}

void MessageWindow::destroy()
{
    if (m_window) {
        // Must come before DestroyWindow, which sends its messages before it returns; with the
        // pointer cleared they go to the default handling.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    m_handler.reset();
}
