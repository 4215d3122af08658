/*
 * Builds the application shell in two stages. The constructor creates the navigator, window
 * manager, tray and state objects and links them; load() then creates the QML engine, hands it the
 * two state objects and picks up the window from the loaded page. Until load() has succeeded
 * window() is null, and engine() may be used only once load() has created the engine. A language
 * change passes through the translator, the engine and the application state, in that order.
 */
#include "kiosk_app.h"

#include "diagnostics/logging/logging.h"
#include "navigation/navigation.h"
#include "screens/desktop_home/desktop_home_screen_state.h"
#include "themes/desktop_system_tray.h"
#include "themes/desktop_window_manager.h"
#include "themes/kiosk_app_state.h"
#include "themes/palette_colour_scheme.h"
#include "themes/qt_tray_icon_backend.h"
#include "translate.h"
#include "widgets/icon_image_provider.h"
#include "widgets/logo_image_provider.h"
#include "widgets/received_icon_provider.h"
#include "zpcld/catalogue_store/icon_address.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

extern void qml_register_types_Kiosk();

void loadKioskFonts()
{
    // Set before the loop, so a font that failed to load is logged once and not tried again by a
    // later call.
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    for (const char *weight : {"Regular", "Light", "Medium", "SemiBold", "Bold", "Italic"}) {
        const QString path = QStringLiteral(":/assets/fonts/IBMPlexSans-%1.ttf").arg(QLatin1String(weight));
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            logger().w(QStringLiteral("Cannot load font ") + path);
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            // A font file may carry a family name other than the one the theme asks for. The
            // substitution leads requests for "IBMPlexSans" to that family; Regular is loaded
            // first, so its family comes first among those added here.
            if (family != QStringLiteral("IBMPlexSans")) {
                QFont::insertSubstitution(QStringLiteral("IBMPlexSans"), family);
            }
        }
    }
}

KioskApp::KioskApp(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // Registers the QML module's types before any page is loaded. The explicit call also refers to
    // the symbol, which keeps a linker from dropping the registration if the module sits in a
    // static library.
    qml_register_types_Kiosk();
    // A backend given by the caller stays the caller's and must outlive this object. One made here
    // is declared ahead of m_tray, so it is destroyed after the tray that refers to it.
    TrayIconBackend *backend = m_options.trayBackend;
    if (!backend) {
        m_ownTrayBackend = std::make_unique<QtTrayIconBackend>();
        backend = m_ownTrayBackend.get();
    }
    m_navigator = std::make_unique<Navigator>();
    m_windowManager = std::make_unique<DesktopWindowManager>();
    m_tray = std::make_unique<DesktopSystemTray>(*backend, m_options.trayTheme);
    m_tray->setWindowManager(m_windowManager.get());
    // paletteChanged reports only later changes, so the present brightness is handed over once by
    // hand.
    m_tray->didChangePlatformBrightness(isPlatformDark() ? Brightness::dark : Brightness::light);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(qGuiApp, &QGuiApplication::paletteChanged, this, [this] {
        m_tray->didChangePlatformBrightness(isPlatformDark() ? Brightness::dark : Brightness::light);
    });
    QT_WARNING_POP
    m_state = std::make_unique<KioskAppState>(*m_navigator, *m_windowManager, *m_tray, m_options.translate);
    m_state->setUiSettings(m_options.uiSettings);
    m_homeState = std::make_unique<DesktopHomeScreenState>();
    connect(m_windowManager.get(), &DesktopWindowManager::closed, this, &KioskApp::closed);
    m_navigator->push(QStringLiteral("/"));
}

KioskApp::~KioskApp()
{
    // The tray is disposed of and the engine destroyed while the state objects are still alive:
    // the QML pages hold plain pointers to them.
    m_tray->dispose();
    m_engine.reset();
}

void KioskApp::setLanguage(const QString &languageCode)
{
    if (languageCode == m_options.translate->localeName()) {
        return;
    }
    // The old translator is fetched and removed before setLanguage(), because afterwards
    // translator() is asked again for the one to install.
    if (QTranslator *old = m_options.translate->translator()) {
        QCoreApplication::removeTranslator(old);
    }
    m_options.translate->setLanguage(languageCode);
    if (QTranslator *translator = m_options.translate->translator()) {
        QCoreApplication::installTranslator(translator);
    }
    // The engine re-evaluates the translated bindings of the pages; the signal below serves texts
    // computed in C++. Before load() there is no engine and no page to refresh.
    if (m_engine) {
        m_engine->retranslate();
    }
    emit m_state->languageChanged();
}

bool KioskApp::load(const WindowOptions &windowOptions)
{
    loadKioskFonts();
    // One look on every platform (each has its own default style); the
    // environment may still choose another.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) {
        // The style has to be chosen before the engine loads QML that imports Qt Quick Controls;
        // later calls have no effect.
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
    }
    // Installed before the pages load, so their texts are translated from the first evaluation.
    if (m_options.translate && m_options.translate->translator()) {
        QCoreApplication::installTranslator(m_options.translate->translator());
    }
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // The engine takes ownership of the providers. The logo provider keeps to settings inside
    // m_state, which the destructor leaves alive until the engine is gone.
    m_engine->addImageProvider(QStringLiteral("icon"), new IconImageProvider);
    m_engine->addImageProvider(QStringLiteral("logo"), new LogoImageProvider(&m_state->uiSettings()));
    m_engine->addImageProvider(receivedIconProviderId, new ReceivedIconProvider);

    // Must precede load(): the root object then has both states when its bindings are first
    // evaluated.
    m_engine->setInitialProperties({
        {QStringLiteral("appState"), QVariant::fromValue(m_state.get())},
        {QStringLiteral("homeState"), QVariant::fromValue(m_homeState.get())},
    });
    m_engine->load(QUrl(QStringLiteral("qrc:/Kiosk/KioskApp.qml")));
    // QQmlApplicationEngine::load() returns nothing; an empty list of root objects is how a
    // failure shows.
    if (m_engine->rootObjects().isEmpty()) {
        return false;
    }
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window) {
        return false;
    }
    applyWindowOptions(*m_window, windowOptions);
    m_windowManager->setWindow(m_window);
    return true;
}
