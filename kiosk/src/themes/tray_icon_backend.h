#pragma once

#include <QObject>
#include <QString>

// The notification-area icon facility. Images are asset paths such as
// "assets/images/tray-icon-dark.ico".
class TrayIconBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void install(const QString &imagePath, const QString &tooltip) = 0;
    virtual void setImage(const QString &imagePath) = 0;
    virtual void remove() = 0;
    virtual void popUpContextMenu() = 0;

signals:
    void leftButtonPressed();
    void rightButtonPressed();
};
