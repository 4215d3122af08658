#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

enum class Brightness { light, dark };
enum class TrayPlatform { windows, linux };

// How the tray icon learns the taskbar's theme. On Windows the registry
// probes answer and two registry watches report changes; on Linux the
// platform's brightness decides.
struct TrayTheme {
    using Watches = std::vector<std::unique_ptr<QObject>>;

    TrayPlatform platform = TrayPlatform::linux;
    // Whether the taskbar is dark, given the platform brightness last
    // reported; null: dark when the platform is dark.
    std::function<bool(Brightness platformBrightness)> taskbarDark;
    // Starts the theme watches; each calls changed after every change of its
    // setting. Null: nothing to watch.
    std::function<Watches(std::function<void()> changed)> startWatches;
};
