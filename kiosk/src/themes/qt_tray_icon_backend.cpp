/*
 * Drives one QSystemTrayIcon: install() creates and shows it, setImage() swaps its picture,
 * remove() destroys it, and its clicks go out as the backend's own signals.
 */
#include "themes/qt_tray_icon_backend.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace {

QIcon iconFromAsset(const QString &imagePath)
{
    return QIcon(QStringLiteral(":/") + imagePath);
}

} // namespace

QtTrayIconBackend::QtTrayIconBackend(QObject *parent)
    : TrayIconBackend(parent)
{
}

QtTrayIconBackend::~QtTrayIconBackend() = default;

void QtTrayIconBackend::install(const QString &imagePath, const QString &tooltip)
{
    // A second install() replaces the icon; the old one is destroyed with its connection.
    m_icon = std::make_unique<QSystemTrayIcon>(iconFromAsset(imagePath));
    m_icon->setToolTip(tooltip);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as a double click or a middle click, emit nothing.
        if (reason == QSystemTrayIcon::Trigger) {
            emit leftButtonPressed();
        } else if (reason == QSystemTrayIcon::Context) {
            emit rightButtonPressed();
        }
    });
    m_icon->show();
}

void QtTrayIconBackend::setImage(const QString &imagePath)
{
    // Without an installed icon the image is dropped, not kept for a later install().
    if (m_icon) {
        m_icon->setIcon(iconFromAsset(imagePath));
    }
}

void QtTrayIconBackend::remove()
{
    m_icon.reset();
}

void QtTrayIconBackend::popUpContextMenu()
{
    // The kiosk defines no menu entries; the facility shows its own menu if any.
}
