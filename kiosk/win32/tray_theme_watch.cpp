/*
 * Holds a registry key open and turns its change notifications into a yes-or-no answer for the
 * owner. A notification fires once, so it is armed in the constructor and again after each change,
 * through changed() when polling or rearm() after the owner's own wait. Once opening, arming or
 * testing fails, m_watching is false and stays so for the object's life.
 */
#include "tray_theme_watch.h"

#include "system_error_text.h"

TrayThemeWatch::TrayThemeWatch(HKEY root, std::wstring keyPath, Log errorLog, Log warningLog)
    : m_keyPath(std::move(keyPath))
    , m_errorLog(std::move(errorLog))
    , m_warningLog(std::move(warningLog))
{
    LSTATUS status = m_key.open(root, m_keyPath, KEY_READ | KEY_NOTIFY);
    if (status == ERROR_SUCCESS) {
        status = static_cast<LSTATUS>(m_event.create(false, false));
    }
    if (status != ERROR_SUCCESS) {
        if (m_errorLog) {
            m_errorLog(L"Cannot watch " + m_keyPath + L": " + systemErrorText(static_cast<unsigned long>(status)));
        }
        // The object stays usable after a failure: changed() and rearm() then just return false.
        return;
    }
    m_watching = arm();
}

bool TrayThemeWatch::arm()
{
    const LSTATUS status =
        m_key.notifyChange(m_event, false, REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME);
    // A failure is logged here, and the callers store the result in m_watching, so the message
    // appears once.
    if (status != ERROR_SUCCESS) {
        if (m_warningLog) {
            m_warningLog(L"Stopped watching " + m_keyPath + L": " +
                         systemErrorText(static_cast<unsigned long>(status)));
        }
        return false;
    }
    return true;
}

bool TrayThemeWatch::changed()
{
    if (!m_watching) {
        return false;
    }
    switch (m_event.test()) {
    case Event::Test::Signalled:
        // Arms before reporting, so a change made while the caller reads the new values signals
        // again. Should arming fail, this change is still reported as the last one.
        m_watching = arm();
        return true;
    case Event::Test::NotSignalled:
        return false;
    case Event::Test::Failed:
        if (m_warningLog) {
            m_warningLog(L"Stopped watching " + m_keyPath + L": " + systemErrorText(GetLastError()));
        }
        m_watching = false;
        return false;
    }
    return false;
}

bool TrayThemeWatch::rearm()
{
    // Does not revive a watch that has stopped.
    if (m_watching) {
        m_watching = arm();
    }
    return m_watching;
}
