#include "locale_resolution.h"
#include "models/ui_settings_model.h"
#include "themes/desktop_window_manager.h"
#include "themes/kiosk_app.h"
#include "translate.h"
#include "utils/logging/logging.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool silent = arguments.contains(QStringLiteral("--silent")) || arguments.contains(QStringLiteral("-silent"));
    setupLoggingToFile(10, silent);

    const ResolvedLocale locale = resolveLocale(QLocale::system().name());
    KioskApp::Options options;
    options.translate = lookupTranslate(locale.languageCode);
    KioskApp kiosk(options);
    if (!kiosk.load(getDefaultWindowOptions(options.uiSettings, getDeviceSize(QGuiApplication::primaryScreen())))) {
        return 1;
    }
    kiosk.windowManager().show();
    return app.exec();
}
