#pragma once

#include <QString>

// The user's own folder for what the kiosk keeps between runs:
// %LOCALAPPDATA%\Zephrin on Windows, $XDG_CACHE_HOME/Zephrin (by default
// ~/.cache/Zephrin) elsewhere.
QString userCacheFolder();

// The user's own folder for the kiosk's settings: %APPDATA%\Zephrin on
// Windows, $XDG_CONFIG_HOME/Zephrin (by default ~/.config/Zephrin) elsewhere.
QString userSettingsFolder();

// The user's own folder for the kiosk's log: %LOCALAPPDATA%\Zephrin\logs on
// Windows (each user's own, never shared with other users), $XDG_STATE_HOME/Zephrin
// (by default ~/.local/state/Zephrin) elsewhere.
QString userLogFolder();
