/*
 * Holds back an action until a single-shot timer runs out; each call() replaces the action and
 * restarts the timer.
 */
#include "utils/debounce.h"

Debounce::Debounce(std::chrono::milliseconds delay, QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Emptied before it runs, so an action that uses call() again keeps its new one.
        const std::function<void()> action = std::move(m_action);
        m_action = {};
        if (action) {
            action();
        }
    });
}

void Debounce::call(std::function<void()> action)
{
    m_action = std::move(action);
    m_timer.start();
}

void Debounce::dispose()
{
    m_timer.stop();
    m_action = {};
}
