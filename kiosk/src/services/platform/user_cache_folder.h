#pragma once

#include <QString>

// The user's own folder for what the kiosk keeps between runs:
// %LOCALAPPDATA%\Zephrin on Windows, $XDG_CACHE_HOME/Zephrin (by default
// ~/.cache/Zephrin) elsewhere.
QString userCacheFolder();
