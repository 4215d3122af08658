#pragma once

#include "utils/subscribers_utils.h"

// The activity of one scrollbar: each setter stores its flag and then calls
// every subscriber, in the order they subscribed.
class ScrollbarState : public SubscribersUtils {
public:
    bool isScrolling() const { return m_scrolling; }
    bool isHovering() const { return m_hovering; }
    bool isDragging() const { return m_dragging; }
    // Any of the three: the track behind the scrollbar is shown.
    bool isActive() const { return m_scrolling || m_hovering || m_dragging; }

    void setIsScrolling(bool value)
    {
        m_scrolling = value;
        callAllSubscribers();
    }
    void setIsHovering(bool value)
    {
        m_hovering = value;
        callAllSubscribers();
    }
    void setIsDragging(bool value)
    {
        m_dragging = value;
        callAllSubscribers();
    }

private:
    bool m_scrolling = false;
    bool m_hovering = false;
    bool m_dragging = false;
};
