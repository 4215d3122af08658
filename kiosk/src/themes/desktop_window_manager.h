#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// Window events the home screen listens to.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void onWindowClose() {}
    virtual void onWindowFocus() {}
    virtual void onWindowMinimize() {}
    virtual void onWindowRestore() {}
};

// A thin wrapper over the main window: show, focus, close, title and the
// interception of close requests.
class DesktopWindowManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the application")

public:
    explicit DesktopWindowManager(QWindow *window = nullptr, QObject *parent = nullptr);
    ~DesktopWindowManager() override;

    void setWindow(QWindow *window);
    QWindow *window() const { return m_window; }

    // Restores a minimised window, then shows and activates it.
    Q_INVOKABLE void show();
    Q_INVOKABLE void focus();
    Q_INVOKABLE void hide();
    // Asks the window to close; while closing is prevented this only raises
    // the window-close event.
    Q_INVOKABLE void close();
    Q_INVOKABLE void setTitle(const QString &title);
    Q_INVOKABLE void setPreventClose(bool prevent);
    Q_INVOKABLE bool isVisible() const;
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void toggleMaximized();
    // Resizing by the frameless window's borders: the platform's own resize
    // where it has one; otherwise the window follows the pointer
    // (resizeTo) until the button is released (endResize).
    Q_INVOKABLE void startResize(int edges, QPointF globalPosition);
    Q_INVOKABLE void resizeTo(QPointF globalPosition);
    Q_INVOKABLE void endResize();
    bool isPreventClose() const { return m_preventClose; }

    void addListener(WindowListener *listener);
    void removeListener(WindowListener *listener);

signals:
    void windowClose();
    // The window closed without prevention: the application should end.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
    bool m_preventClose = false;
    // A resize the kiosk follows itself: the edges dragged, and the window
    // and pointer where the drag began.
    Qt::Edges m_resizeEdges;
    QRect m_resizeStartGeometry;
    QPointF m_resizeStartPosition;
    QList<WindowListener *> m_listeners;
};
