/*
 * Owns one event handle, with null standing for no event. Creating, move-assigning and destroying
 * go through close(), which nulls the handle, so closing twice does no harm.
 */
#include "event.h"

#include <utility>

Event::~Event()
{
    close();
}

Event::Event(Event &&other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
{
}

Event &Event::operator=(Event &&other) noexcept
{
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

DWORD Event::create(bool manualReset, bool initiallySignalled)
{
    close();
    m_handle = CreateEventW(nullptr, manualReset ? TRUE : FALSE, initiallySignalled ? TRUE : FALSE, nullptr);
    return m_handle ? ERROR_SUCCESS : GetLastError();
}

void Event::close()
{
    if (m_handle) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
}

Event::Test Event::test() const
{
    // A time-out of 0 makes this a poll. Without an event the wait itself fails, which gives
    // Failed rather than NotSignalled.
    switch (WaitForSingleObject(m_handle, 0)) {
    case WAIT_OBJECT_0:
        return Test::Signalled;
    case WAIT_TIMEOUT:
        return Test::NotSignalled;
    default:
        return Test::Failed;
    }
}
