#pragma once

#include "event.h"
#include "registry_key.h"

#include <functional>
#include <string>

// Watches one theme key of the user for changes: the key is opened and held,
// with a change notification armed on an event. The owner waits on event()
// (or polls) and calls changed() when it is signalled.
class TrayThemeWatch {
public:
    using Log = std::function<void(const std::wstring &message)>;

    // errorLog gets "Cannot watch <key>: <error>"; warningLog gets
    // "Stopped watching <key>: <error>".
    TrayThemeWatch(HKEY root, std::wstring keyPath, Log errorLog, Log warningLog);

    bool isWatching() const { return m_watching; }
    const Event &event() const { return m_event; }

    // True once after each change of the key; re-arms the notification.
    bool changed();

    // For an owner that waits on event() itself, the wait having consumed the
    // signal: re-arms the notification. False once watching has stopped.
    bool rearm();

private:
    bool arm();

    std::wstring m_keyPath;
    Log m_errorLog;
    Log m_warningLog;
    RegistryKey m_key;
    Event m_event;
    bool m_watching = false;
};
