#pragma once

#include "models/ui_settings_model.h"

#include <QSize>
#include <QSizeF>
#include <QString>

class QScreen;
class QWindow;

// How the main window is set up before it is first shown.
struct WindowOptions {
    QSize size;
    bool centered = true;
    QSize minimumSize{1024, 600};
    bool transparentBackground = true;
    bool skipTaskbar = true;
    QString title;
    bool titleBarHidden = true;

    friend bool operator==(const WindowOptions &, const WindowOptions &) = default;
};

// 1280 x 682 when the view has room for it; otherwise the view's size, but
// 1024 x 600 when the view is narrower or lower than that.
QSize windowSizeForView(const QSizeF &viewSize);

// The size of a screen in logical pixels.
QSizeF getDeviceSize(const QScreen *screen);

WindowOptions getDefaultWindowOptions(const UiSettingsModel &settings, const QSizeF &viewSize);

// Applies the options to a window that is not shown yet.
void applyWindowOptions(QWindow &window, const WindowOptions &options);
