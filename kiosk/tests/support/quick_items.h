#pragma once

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

// Items by object name in a window's visual tree. Pages and dialogs above
// the home screen come from a Repeater's delegates, which are not QObject
// children of the window's content, so findChild does not see them.
namespace test {

inline void collectItems(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name) {
        found.append(item);
    }
    for (QQuickItem *child : item->childItems()) {
        collectItems(child, name, found);
    }
}

inline void collectItemsWithPrefix(QQuickItem *item, const QString &prefix, QList<QQuickItem *> &found)
{
    if (item->objectName().startsWith(prefix)) {
        found.append(item);
    }
    for (QQuickItem *child : item->childItems()) {
        collectItemsWithPrefix(child, prefix, found);
    }
}

inline QList<QQuickItem *> findItems(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    collectItems(window->contentItem(), name, found);
    return found;
}

// The first visible item of that name, else the first one, else null.
inline QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    const QList<QQuickItem *> items = findItems(window, name);
    for (QQuickItem *item : items) {
        if (item->isVisible()) {
            return item;
        }
    }
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace test
