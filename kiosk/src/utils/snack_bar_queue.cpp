/*
 * Shows queued messages one by one: showNext takes the oldest and starts the timer, whose timeout
 * runs close, and close schedules the next showNext.
 */
#include "utils/snack_bar_queue.h"

SnackBarQueue::SnackBarQueue(Durations durations, QObject *parent)
    : QObject(parent)
    , m_durations(durations)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarQueue::close);
}

void SnackBarQueue::showSnackBar(const QString &text, SnackBarType type)
{
    m_waiting.enqueue({text, type});
    if (!m_showing) {
        showNext();
    }
}

void SnackBarQueue::close()
{
    if (!m_showing) {
        return;
    }
    m_timer.stop();
    m_showing = false;
    m_current = {};
    emit currentChanged();
    // The next message appears after the previous one has gone.
    QTimer::singleShot(0, this, [this] {
        // A showSnackBar call made since close may already have shown a message; another showNext
        // would replace it before its time.
        if (!m_showing) {
            showNext();
        }
    });
}

void SnackBarQueue::showNext()
{
    if (m_waiting.isEmpty()) {
        return;
    }
    m_current = m_waiting.dequeue();
    m_showing = true;
    m_timer.start(m_current.type == SnackBarType::error ? m_durations.error : m_durations.success);
    emit currentChanged();
    emit shown(m_current.text, m_current.type);
}
