/*
 * Loads a small QML document with a ListView inside a MultiScrollbar, shows it in a real window
 * and drives it with simulated mouse events. Each test gets a fresh engine, window and root item
 * from init(), finds items by objectName and compares two views of one state: the activity flags
 * read through active() and the opacity of the track strips. Changes that depend on timers or
 * animations are awaited with the QTRY macros, while plain checks pin the state at that very
 * moment.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

extern void qml_register_types_Kiosk();

// The two-axis scrollbar element: its track strips follow the activity of
// each direction's scrollbar, with the delays shortened.
class TestMultiScrollbar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void releasedThumbKeepsTheTrackForTheDelayThenFades();
    void hoveringOneScrollbarShowsOnlyItsTrack();

private:
    QQuickItem *child(const QString &objectName) const { return m_root->findChild<QQuickItem *>(objectName); }
    QPoint thumbCentre(const QString &scrollbar) const;
    bool active(const char *direction) const
    {
        return m_root->property("activity").value<QObject *>()->property(direction).toBool();
    }

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    // Owned by the window once init() has reparented it, so cleanup() just clears the pointer.
    QQuickItem *m_root = nullptr;
};

void TestMultiScrollbar::init()
{
    qml_register_types_Kiosk();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_engine.get());
    component.setData(R"(
import QtQuick
import QtQuick.Controls
import Kiosk

MultiScrollbar {
    id: scroller
    width: 200
    height: 200
    reportDelay: 80
    fadeDuration: 40
    ListView {
        anchors.fill: parent
        clip: true
        model: 100
        contentWidth: 600
        flickableDirection: Flickable.HorizontalAndVerticalFlick
        delegate: Rectangle { width: 600; height: 40; color: index % 2 ? "#eeeeee" : "#cccccc" }
        ScrollBar.vertical: scroller.verticalBar
        ScrollBar.horizontal: scroller.horizontalBar
    }
}
)",
                      QUrl());
    m_root = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(m_root, qPrintable(component.errorString()));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(200, 200);
    m_root->setParentItem(m_window->contentItem());
    // The visual parent set above puts the item into the scene but does not own it; this QObject
    // parent makes the window delete it.
    m_root->setParent(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMultiScrollbar::cleanup()
{
    // The window goes first because it deletes the QML items, which must not outlive the engine
    // that created them.
    m_window.reset();
    m_engine.reset();
    m_root = nullptr;
}

// Maps the middle of the bar's contentItem to scene coordinates, which are the window coordinates
// that the QTest mouse functions take.
QPoint TestMultiScrollbar::thumbCentre(const QString &scrollbar) const
{
    auto *bar = child(scrollbar);
    auto *thumb = bar->property("contentItem").value<QQuickItem *>();
    return thumb->mapToScene(QPointF(thumb->width() / 2, thumb->height() / 2)).toPoint();
}

void TestMultiScrollbar::releasedThumbKeepsTheTrackForTheDelayThenFades()
{
    QQuickItem *track = child(QStringLiteral("verticalScrollTrack"));
    QVERIFY(track);
    QCOMPARE(track->opacity(), 0.0);

    const QPoint thumb = thumbCentre(QStringLiteral("verticalScrollbar"));
    QTest::mouseMove(m_window.get(), thumb);
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, thumb);
    QTRY_VERIFY(active("verticalActive"));
    // Full opacity is awaited before the release, so that the later check for 1.0 tests the delay
    // and not a fade-in still under way.
    QTRY_COMPARE(track->opacity(), 1.0);
    QTest::mouseMove(m_window.get(), thumb + QPoint(0, 30));
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, thumb + QPoint(0, 30));
    QTest::mouseMove(m_window.get(), QPoint(20, 20)); // away from the scrollbar

    // Released and left: the strip stays until the reports' delay has passed.
    QVERIFY(active("verticalActive"));
    QCOMPARE(track->opacity(), 1.0);
    QTRY_VERIFY(!active("verticalActive"));
    // Nearly zero is not enough: the fuzzy comparison with 0.0 passes on exact zero alone, so the
    // fade has to finish.
    QTRY_COMPARE(track->opacity(), 0.0);
    QVERIFY(!active("horizontalActive"));
}

void TestMultiScrollbar::hoveringOneScrollbarShowsOnlyItsTrack()
{
    QQuickItem *horizontalTrack = child(QStringLiteral("horizontalScrollTrack"));
    QQuickItem *verticalTrack = child(QStringLiteral("verticalScrollTrack"));
    QQuickItem *horizontal = child(QStringLiteral("horizontalScrollbar"));
    const QPoint over = horizontal->mapToScene(QPointF(horizontal->width() / 2, horizontal->height() / 2)).toPoint();
    QTest::mouseMove(m_window.get(), over);
    QTRY_VERIFY(active("horizontalActive"));
    QTRY_COMPARE(horizontalTrack->opacity(), 1.0);
    // Checked once the horizontal strip is fully visible, so a vertical one that wrongly reacts
    // has had time to start showing.
    QCOMPARE(verticalTrack->opacity(), 0.0);
    QTest::mouseMove(m_window.get(), QPoint(20, 20));
    QTRY_VERIFY(!active("horizontalActive"));
    QTRY_COMPARE(horizontalTrack->opacity(), 0.0);
}

QTEST_MAIN(TestMultiScrollbar)
#include "tst_multi_scrollbar.moc"
