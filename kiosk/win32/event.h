#pragma once

#include <windows.h>

// A Win32 event object, closed when destroyed. Move-only.
class Event {
public:
    enum class Test { Signalled, NotSignalled, Failed };

    Event() = default;
    ~Event();
    Event(Event &&other) noexcept;
    Event &operator=(Event &&other) noexcept;
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    // Creates an unnamed event without security attributes. Returns the
    // system's code (ERROR_SUCCESS on success).
    DWORD create(bool manualReset, bool initiallySignalled);
    void close();
    bool isValid() const { return m_handle != nullptr; }
    HANDLE get() const { return m_handle; }

    // Waits with a time-out of 0; an auto-reset event is reset when signalled.
    // On Failed, GetLastError() holds the reason.
    Test test() const;

private:
    HANDLE m_handle = nullptr;
};
