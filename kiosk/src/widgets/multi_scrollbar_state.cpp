/*
 * Turns the state changes of two scrollbars into one changed signal: a single subscriber, added to
 * both states, emits it, and the three setters pass their value to the state of the given
 * direction.
 */
#include "widgets/multi_scrollbar_state.h"

MultiScrollbarState::MultiScrollbarState(QObject *parent)
    : QObject(parent)
    , m_redraw(makeSubscriber([this] { emit changed(); }))
{
    m_vertical.addSubscriber(m_redraw);
    m_horizontal.addSubscriber(m_redraw);
}

MultiScrollbarState::~MultiScrollbarState()
{
    // m_redraw is declared last and so destroyed first; it has to leave both states here, while
    // they still exist.
    m_vertical.removeSubscriber(m_redraw);
    m_horizontal.removeSubscriber(m_redraw);
}

ScrollbarState &MultiScrollbarState::state(Qt::Orientation orientation)
{
    return orientation == Qt::Vertical ? m_vertical : m_horizontal;
}

void MultiScrollbarState::setScrolling(Qt::Orientation orientation, bool value)
{
    state(orientation).setIsScrolling(value);
}

void MultiScrollbarState::setHovering(Qt::Orientation orientation, bool value)
{
    state(orientation).setIsHovering(value);
}

void MultiScrollbarState::setDragging(Qt::Orientation orientation, bool value)
{
    state(orientation).setIsDragging(value);
}
