#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

// A window that exists only to receive messages, destroyed with this object.
// Move-only. It belongs to the thread that created it, whose message loop
// (Qt's event loop on Windows) dispatches its messages; create and destroy it
// on that thread.
class MessageWindow {
public:
    // The result of a message, or nothing to leave it to DefWindowProcW. The
    // handler must not throw: it is called from the system's window code.
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

    enum class Kind {
        // A child of HWND_MESSAGE: never visible, never enumerated.
        MessageOnly,
        // A top-level window that is never shown. Unlike a message-only
        // window it also gets broadcast messages such as "TaskbarCreated".
        HiddenTopLevel,
    };

    MessageWindow() = default;
    ~MessageWindow();
    MessageWindow(MessageWindow &&other) noexcept;
    MessageWindow &operator=(MessageWindow &&other) noexcept;
    MessageWindow(const MessageWindow &) = delete;
    MessageWindow &operator=(const MessageWindow &) = delete;

    // Returns the system's code (ERROR_SUCCESS on success).
    DWORD create(Handler handler, Kind kind = Kind::MessageOnly);
    // The handler sees none of the messages of the destruction itself.
    void destroy();
    bool isValid() const { return m_window != nullptr; }
    HWND get() const { return m_window; }

private:
    HWND m_window = nullptr;
    // On the heap so that the window's pointer to it survives moves.
    std::unique_ptr<Handler> m_handler;
};
