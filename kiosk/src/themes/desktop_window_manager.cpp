/*
 * Wraps one window that may be absent or destroyed at any moment; without it the window operations
 * do nothing. An event filter on the window turns its close, focus and state events into signals
 * and listener calls, and can hold back a close. A resize runs from startResize through resizeTo
 * to endResize, and m_resizeEdges is set only while the kiosk itself follows the pointer.
 */
#include "themes/desktop_window_manager.h"

#include "themes/window_resize.h"

#include <QEvent>

DesktopWindowManager::DesktopWindowManager(QWindow *window, QObject *parent)
    : QObject(parent)
{
    setWindow(window);
}

DesktopWindowManager::~DesktopWindowManager()
{
    if (m_window) {
        m_window->removeEventFilter(this);
    }
}

void DesktopWindowManager::setWindow(QWindow *window)
{
    // The filter leaves the old window before the new one gets it, so just one window reports
    // here. Passing null detaches without a successor.
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
    }
}

void DesktopWindowManager::show()
{
    if (!m_window) {
        return;
    }
    if (m_window->windowStates() & Qt::WindowMinimized) {
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void DesktopWindowManager::focus()
{
    if (m_window) {
        m_window->requestActivate();
    }
}

void DesktopWindowManager::hide()
{
    if (m_window) {
        m_window->hide();
    }
}

void DesktopWindowManager::close()
{
    if (m_window) {
        m_window->close();
    }
}

void DesktopWindowManager::setTitle(const QString &title)
{
    if (m_window) {
        m_window->setTitle(title);
    }
}

void DesktopWindowManager::setPreventClose(bool prevent)
{
    m_preventClose = prevent;
}

bool DesktopWindowManager::isVisible() const
{
    return m_window && m_window->isVisible();
}

void DesktopWindowManager::minimize()
{
    if (m_window) {
        m_window->showMinimized();
    }
}

void DesktopWindowManager::toggleMaximized()
{
    if (!m_window) {
        return;
    }
    if (m_window->windowStates() & Qt::WindowMaximized) {
        m_window->showNormal();
    } else {
        m_window->showMaximized();
    }
}

void DesktopWindowManager::startResize(int edges, QPointF globalPosition)
{
    m_resizeEdges = {};
    // True means the platform has taken over the drag. The edges then stay empty, which turns the
    // later resizeTo calls into no-ops.
    if (!m_window || m_window->startSystemResize(Qt::Edges(edges))) {
        return;
    }
    m_resizeEdges = Qt::Edges(edges);
    m_resizeStartGeometry = m_window->geometry();
    m_resizeStartPosition = globalPosition;
}

void DesktopWindowManager::resizeTo(QPointF globalPosition)
{
    if (!m_window || !m_resizeEdges) {
        return;
    }
    // The offset is measured from where the drag began and applied to the geometry of that moment,
    // so rounding to whole pixels does not add up over many moves. A drag from (100, 50) to (130,
    // 45) gives (30, -5), however many moves lie between.
    const QPoint delta = (globalPosition - m_resizeStartPosition).toPoint();
    m_window->setGeometry(resizedGeometry(m_resizeStartGeometry, m_resizeEdges, delta, m_window->minimumSize()));
}

void DesktopWindowManager::endResize()
{
    m_resizeEdges = {};
}

void DesktopWindowManager::addListener(WindowListener *listener)
{
    // A listener is held once, however often it is added, and is not owned. It must be removed
    // before it is destroyed, since a plain pointer does not notice that.
    if (!m_listeners.contains(listener)) {
        m_listeners.append(listener);
    }
}

void DesktopWindowManager::removeListener(WindowListener *listener)
{
    m_listeners.removeAll(listener);
}

bool DesktopWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Close:
        // Returning true keeps the close event from the window, so it stays open and the receivers
        // decide what follows. Without prevention the event goes on to the window after closed()
        // is emitted.
        if (m_preventClose) {
            event->ignore();
            emit windowClose();
            // The loop runs over a copy, so a listener may add or remove listeners from its
            // callback. One removed during the loop is still called in this round, so it must not
            // be deleted there.
            for (WindowListener *listener : QList(m_listeners)) {
                listener->onWindowClose();
            }
            return true;
        }
        emit closed();
        return false;
    case QEvent::FocusIn:
        for (WindowListener *listener : QList(m_listeners)) {
            listener->onWindowFocus();
        }
        return false;
    case QEvent::WindowStateChange:
        for (WindowListener *listener : QList(m_listeners)) {
            // Any change that ends in a state other than minimised counts as a restore: going from
            // normal to maximised also calls onWindowRestore.
            if (m_window->windowStates() & Qt::WindowMinimized) {
                listener->onWindowMinimize();
            } else {
                listener->onWindowRestore();
            }
        }
        return false;
    default:
        return false;
    }
}
