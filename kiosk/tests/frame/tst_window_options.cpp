/*
 * Checks how the kiosk window gets its size, its options and its geometry while an edge is
 * dragged. The size and resize tests are tables over functions that turn sizes into sizes, and one
 * test applies the options to a real QWindow that is not shown. The default of 1280 x 682 and the
 * minimum of 1024 x 600 recur in all of them, so changing either means changing several tables.
 */
#include "themes/window_options.h"
#include "themes/window_resize.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

class TestWindowOptions : public QObject {
    Q_OBJECT

private slots:
    // The rows fit three steps: a view of at least 1280 x 682 gives that default, a smaller one
    // that still holds 1024 x 600 is filled completely, and the rest gives the minimum.
    void windowSize_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSize>("window");
        QTest::newRow("full HD") << QSizeF(1920, 1080) << QSize(1280, 682);
        QTest::newRow("exactly the default") << QSizeF(1280, 682) << QSize(1280, 682);
        QTest::newRow("in between") << QSizeF(1100, 650) << QSize(1100, 650);
        // Width and height are not limited separately: 590 is below 600, so the ample width of
        // 1366 is dropped as well.
        QTest::newRow("wide but low") << QSizeF(1366, 590) << QSize(1024, 600);
        QTest::newRow("narrow") << QSizeF(1000, 800) << QSize(1024, 600);
        // One pixel short of the default height, so the view itself is used, even though 1400 is
        // wider than the default.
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
        // Applying the options must leave showing the window to the caller.
        QVERIFY(!window.isVisible());
    }

    // A window at (100, 50) of 1280 x 682, minimum 1024 x 600.
    void resizeByEdges_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("geometry");
        // Plain ints, matching the int column, since QTest requires the type of each value to
        // equal that of its column.
        const int left = Qt::LeftEdge, right = Qt::RightEdge, top = Qt::TopEdge, bottom = Qt::BottomEdge;
        // The 40 of vertical movement is ignored, as a side edge changes the width alone.
        QTest::newRow("right wider") << right << QPoint(100, 40) << QRect(100, 50, 1380, 682);
        QTest::newRow("right below the minimum") << right << QPoint(-500, 0) << QRect(100, 50, 1024, 682);
        QTest::newRow("left wider, right edge stays") << left << QPoint(-100, 0) << QRect(0, 50, 1380, 682);
        // The right edge lies at 100 + 1280 = 1380 and must not move, so a width held at 1024 puts
        // the left edge at 1380 - 1024 = 356 instead of 600.
        QTest::newRow("left below the minimum, right edge stays")
            << left << QPoint(500, 0) << QRect(356, 50, 1024, 682);
        QTest::newRow("top higher") << top << QPoint(7, -50) << QRect(100, 0, 1280, 732);
        // The bottom lies at 50 + 682 = 732, so the top stops at 732 - 600 = 132.
        QTest::newRow("top below the minimum, bottom stays") << top << QPoint(0, 200) << QRect(100, 132, 1280, 600);
        QTest::newRow("bottom lower") << bottom << QPoint(0, 18) << QRect(100, 50, 1280, 700);
        QTest::newRow("bottom-left corner") << (left | bottom) << QPoint(-100, 50) << QRect(0, 50, 1380, 732);
        QTest::newRow("top-right corner to the minimum")
            << (right | top) << QPoint(-900, 900) << QRect(100, 132, 1024, 600);
    }

    void resizeByEdges()
    {
        QFETCH(int, edges);
        QFETCH(QPoint, delta);
        QFETCH(QRect, geometry);
        QCOMPARE(resizedGeometry(QRect(100, 50, 1280, 682), Qt::Edges(edges), delta, QSize(1024, 600)), geometry);
    }
};

// QWindow needs a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(TestWindowOptions)
#include "tst_window_options.moc"
