#include "themes/window_options.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

class TestWindowOptions : public QObject {
    Q_OBJECT

private slots:
    void windowSize_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSize>("window");
        QTest::newRow("full HD") << QSizeF(1920, 1080) << QSize(1280, 682);
        QTest::newRow("exactly the default") << QSizeF(1280, 682) << QSize(1280, 682);
        QTest::newRow("in between") << QSizeF(1100, 650) << QSize(1100, 650);
        QTest::newRow("wide but low") << QSizeF(1366, 590) << QSize(1024, 600);
        QTest::newRow("narrow") << QSizeF(1000, 800) << QSize(1024, 600);
        QTest::newRow("wide, just too low") << QSizeF(1400, 681) << QSize(1400, 681);
        QTest::newRow("minimum") << QSizeF(1024, 600) << QSize(1024, 600);
    }

    void windowSize()
    {
        QFETCH(QSizeF, view);
        QFETCH(QSize, window);
        QCOMPARE(windowSizeForView(view), window);
    }

    void optionsFromSettings()
    {
        UiSettingsModel settings;
        settings.kioskAppName = QStringLiteral("Acme Store");
        const WindowOptions options = getDefaultWindowOptions(settings, QSizeF(1920, 1080));
        QCOMPARE(options.title, QStringLiteral("Acme Store"));
        QCOMPARE(options.minimumSize, QSize(1024, 600));
        QVERIFY(options.centered && options.skipTaskbar && options.titleBarHidden && options.transparentBackground);
    }

    void applyingSetsUpTheWindow()
    {
        QWindow window;
        applyWindowOptions(window, getDefaultWindowOptions(UiSettingsModel::defaults(), QSizeF(1920, 1080)));
        QCOMPARE(window.size(), QSize(1280, 682));
        QCOMPARE(window.minimumSize(), QSize(1024, 600));
        QCOMPARE(window.title(), QStringLiteral("Zephrin Kiosk"));
        QVERIFY(window.flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestWindowOptions)
#include "tst_window_options.moc"
