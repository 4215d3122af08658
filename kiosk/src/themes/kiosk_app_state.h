#pragma once

#include "models/ui_settings_model.h"
#include "navigation/navigation.h"
#include "themes/desktop_window_manager.h"
#include "themes/kiosk_theme.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class DesktopSystemTray;
class Translate;

// The root application's state: the current UI settings, the theme built
// from them, the navigator, the window wrapper and the tray. QML binds to it.
class KioskAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the application start")
    Q_PROPERTY(QString appName READ appName NOTIFY uiSettingsChanged)
    Q_PROPERTY(int logoGeneration READ logoGeneration NOTIFY uiSettingsChanged)
    Q_PROPERTY(bool logoPlaceholder READ logoPlaceholder NOTIFY uiSettingsChanged)
    // The built-in logo is a mark only: the view writes the app name beside it.
    Q_PROPERTY(bool logoBuiltIn READ logoBuiltIn NOTIFY uiSettingsChanged)
    Q_PROPERTY(KioskTheme *theme READ theme CONSTANT)
    Q_PROPERTY(Navigator *navigator READ navigator CONSTANT)
    Q_PROPERTY(DesktopWindowManager *windowManager READ windowManager CONSTANT)
    Q_PROPERTY(QString localeName READ localeName NOTIFY languageChanged)

public:
    KioskAppState(Navigator &navigator, DesktopWindowManager &windowManager, DesktopSystemTray &tray,
                  std::shared_ptr<const Translate> translate, QObject *parent = nullptr);
    ~KioskAppState() override;

    const UiSettingsModel &uiSettings() const { return m_uiSettings; }
    // New UI settings reported by the home screen: theme colour, caption,
    // logo and tray follow.
    void setUiSettings(const UiSettingsModel &settings);

    QString appName() const { return m_uiSettings.kioskAppName; }
    int logoGeneration() const { return m_logoGeneration; }
    bool logoPlaceholder() const;
    bool logoBuiltIn() const;
    KioskTheme *theme() { return &m_theme; }
    const KioskTheme *theme() const { return &m_theme; }
    Navigator *navigator() const { return &m_navigator; }
    DesktopWindowManager *windowManager() const { return &m_windowManager; }
    DesktopSystemTray &tray() const { return m_tray; }
    const Translate &translate() const { return *m_translate; }
    QString localeName() const;
    // Received text made safe to place inside a styled text: "<", ">", "&"
    // and quotes become entities, so no tag of it is interpreted.
    Q_INVOKABLE static QString escapedMarkup(const QString &text) { return text.toHtmlEscaped(); }

signals:
    void uiSettingsChanged();
    // The catalogue speaks another language: texts computed from it are due.
    void languageChanged();

private:
    Navigator &m_navigator;
    DesktopWindowManager &m_windowManager;
    DesktopSystemTray &m_tray;
    std::shared_ptr<const Translate> m_translate;
    UiSettingsModel m_uiSettings;
    KioskTheme m_theme;
    int m_logoGeneration = 0;
};
