#pragma once

#include "models/ui_settings_model.h"
#include "utils/debounce.h"
#include "utils/snack_bar_queue.h"

#include <QUrl>

#include <chrono>
#include <functional>

class DesktopWindowManager;
class HomeSessionHooks;
class Navigator;
class ServerApi;

// Everything the home screen state needs; all of it outlives the state.
struct DesktopHomeServices {
    struct Timing {
        std::chrono::milliseconds searchDebounce = Debounce::defaultDelay;
        SnackBarQueue::Durations snackBars;
        std::chrono::milliseconds restartCheck{std::chrono::seconds(1)};
        // The clock of the restart deadline check; default: the system's.
        std::function<qint64()> nowMs;
        std::chrono::milliseconds invitationCheck{std::chrono::seconds(30)};
    };

    ServerApi *serverApi = nullptr;
    Navigator *navigator = nullptr;
    // Texts of the "Kiosk" catalogue in the current language; none: English.
    std::function<QString(const char *)> translate;
    std::function<void(bool visible)> setTrayVisible;
    // Gives the UI settings to the application, the tray and the title.
    std::function<void(const UiSettingsModel &settings)> applyUiSettings;
    std::function<void(const QString &url)> openUrl;
    HomeSessionHooks *sessionHooks = nullptr;
    // Null: no window (close requests are then not intercepted).
    DesktopWindowManager *windowManager = nullptr;
    // The pages the screen pushes (they receive "filesetRevisionId" / nothing).
    QUrl detailsPage;
    QUrl informationPage;
    Timing timing;
};
