#pragma once

#include <QString>

// The user's own folder for the kiosk's settings: %APPDATA%\Zephrin on
// Windows, $XDG_CONFIG_HOME/Zephrin (by default ~/.config/Zephrin) elsewhere.
QString userSettingsFolder();
