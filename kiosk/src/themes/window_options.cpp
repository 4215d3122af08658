/*
 * Picks the main window's size from the space of its view, fills in the options and sets them on a
 * QWindow.
 */
#include "themes/window_options.h"

#include <QScreen>
#include <QWindow>

QSize windowSizeForView(const QSizeF &viewSize)
{
    if (viewSize.width() >= 1280 && viewSize.height() >= 682) {
        return {1280, 682};
    }
    // A view of 1300 x 650 fails both tests and is returned as it is; an invalid size, as
    // getDeviceSize() gives for no screen, ends here with 1024 x 600.
    if (viewSize.width() < 1024 || viewSize.height() < 600) {
        return {1024, 600};
    }
    return viewSize.toSize();
}

QSizeF getDeviceSize(const QScreen *screen)
{
    if (!screen) {
        return {};
    }
    // QScreen reports its geometry in device-independent pixels already.
    return screen->geometry().size();
}

WindowOptions getDefaultWindowOptions(const UiSettingsModel &settings, const QSizeF &viewSize)
{
    WindowOptions options;
    options.size = windowSizeForView(viewSize);
    options.title = settings.kioskAppName;
    return options;
}

void applyWindowOptions(QWindow &window, const WindowOptions &options)
{
    // Flags are only added to those the window has, so an option that is false clears nothing.
    Qt::WindowFlags flags = window.flags() | Qt::Window;
    if (options.titleBarHidden) {
        flags |= Qt::FramelessWindowHint;
    }
    if (options.skipTaskbar) {
        // A tool window is left out of the taskbar.
        flags |= Qt::Tool;
    }
    window.setFlags(flags);
    window.setMinimumSize(options.minimumSize);
    window.resize(options.size);
    window.setTitle(options.title);
    if (options.transparentBackground) {
        QSurfaceFormat format = window.format();
        format.setAlphaBufferSize(8);
        window.setFormat(format);
    }
    if (options.centered && window.screen()) {
        const QRect available = window.screen()->availableGeometry();
        // An available area of 1920 x 1040 at 0, 0 has its centre at 959, 519, so a 1280 x 682
        // window goes to 319, 178.
        window.setPosition(available.center() - QPoint(options.size.width() / 2, options.size.height() / 2));
    }
}
