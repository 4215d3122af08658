// The reference for the kiosk's start-up time and memory: the smallest Qt
// Quick program with a window of the kiosk's size. It prints "First frame
// shown" when its first frame is on screen and then runs until it is ended.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\n"
                                      "Window {\n"
                                      "    width: 1400; height: 860; visible: true\n"
                                      "    Text { anchors.centerIn: parent; text: \"Catalogue\" }\n"
                                      "}\n"));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) {
        return 1;
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        static bool shown = false;
        if (!shown) {
            shown = true;
            std::puts("First frame shown");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
