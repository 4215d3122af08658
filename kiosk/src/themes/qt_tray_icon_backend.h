/*
 * Puts one icon in the notification area, created by install() and owned here until remove() or
 * destruction.
 */
#pragma once

#include "themes/tray_icon_backend.h"

#include <memory>

class QSystemTrayIcon;

// The tray icon through QSystemTrayIcon; images come from the resources.
class QtTrayIconBackend : public TrayIconBackend {
    Q_OBJECT

public:
    explicit QtTrayIconBackend(QObject *parent = nullptr);
    // Defined in the source file, where QSystemTrayIcon is a complete type, as the unique_ptr
    // needs to delete it.
    ~QtTrayIconBackend() override;

    void install(const QString &imagePath, const QString &tooltip) override;
    void setImage(const QString &imagePath) override;
    void remove() override;
    void popUpContextMenu() override;

private:
    // Null before install() and after remove().
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
