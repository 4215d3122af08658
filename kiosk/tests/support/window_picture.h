#pragma once

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

// Saves a picture of the window as FILE_NAME under the build folder's
// "screenshots" (KIOSK_SCREENSHOT_DIR, defined by the test's target).
inline void saveWindowPicture(QQuickWindow *window, const QString &fileName)
{
    const QString folder = QDir(QStringLiteral(KIOSK_SCREENSHOT_DIR)).absolutePath();
    QDir().mkpath(folder);
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY2(image.save(folder + QLatin1Char('/') + fileName), qPrintable(fileName));
}
