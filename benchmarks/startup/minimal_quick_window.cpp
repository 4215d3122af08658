// The reference for the kiosk's start-up time and memory: the smallest Qt
// Quick program with a window of the kiosk's size. It prints "First frame
// shown" when its first frame is on screen and then runs until it is ended.
// Built with MINIMAL_WITH_CONTROLS, it starts as the kiosk must: a
// QApplication, Qt Quick Controls in the Fusion style, and Qt Quick Layouts.

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#ifdef MINIMAL_WITH_CONTROLS
#include <QApplication>
#include <QQuickStyle>
#else
#include <QGuiApplication>
#endif

#include <cstdio>

int main(int argc, char **argv)
{
#ifdef MINIMAL_WITH_CONTROLS
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    const QByteArray window = QByteArrayLiteral("import QtQuick\n"
                                                "import QtQuick.Controls\n"
                                                "import QtQuick.Layouts\n"
                                                "Window {\n"
                                                "    width: 1400; height: 860; visible: true\n"
                                                "    ColumnLayout {\n"
                                                "        anchors.centerIn: parent\n"
                                                "        Label { text: \"Catalogue\" }\n"
                                                "        Button { text: \"Install\" }\n"
                                                "    }\n"
                                                "}\n");
#else
    QGuiApplication app(argc, argv);
    const QByteArray window = QByteArrayLiteral("import QtQuick\n"
                                                "Window {\n"
                                                "    width: 1400; height: 860; visible: true\n"
                                                "    Text { anchors.centerIn: parent; text: \"Catalogue\" }\n"
                                                "}\n");
#endif
    QQmlApplicationEngine engine;
    engine.loadData(window);
    auto *root = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!root) {
        return 1;
    }
    QObject::connect(root, &QQuickWindow::frameSwapped, root, [] {
        static bool shown = false;
        if (!shown) {
            shown = true;
            std::puts("First frame shown");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
