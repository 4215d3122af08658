#pragma once

#include "utils/scrollbar_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The activity of a two-axis scroll view's scrollbars: one ScrollbarState
// per direction, with the view's redraw subscribed to both for as long as
// it lives. A direction is active (its track strip shown) while its
// scrollbar is dragged, hovered or scrolling.
class MultiScrollbarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool verticalActive READ verticalActive NOTIFY changed)
    Q_PROPERTY(bool horizontalActive READ horizontalActive NOTIFY changed)

public:
    explicit MultiScrollbarState(QObject *parent = nullptr);
    ~MultiScrollbarState() override;

    bool verticalActive() const { return m_vertical.isActive(); }
    bool horizontalActive() const { return m_horizontal.isActive(); }
    ScrollbarState &state(Qt::Orientation orientation);

    Q_INVOKABLE void setScrolling(Qt::Orientation orientation, bool value);
    Q_INVOKABLE void setHovering(Qt::Orientation orientation, bool value);
    Q_INVOKABLE void setDragging(Qt::Orientation orientation, bool value);

signals:
    void changed();

private:
    ScrollbarState m_vertical;
    ScrollbarState m_horizontal;
    Subscriber m_redraw;
};
