#pragma once

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class Navigator;

// One modal dialog on the navigator. The dialog's view calls close() with
// its answer, which removes the dialog's own route (even when another route
// has been pushed above it); a dialog closed any other way (a click beside
// it, routes popped from above) finishes without an answer (an invalid
// QVariant).
class DialogHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by showDialog")

public:
    explicit DialogHandle(Navigator &navigator);
    // The dialog's route, once pushed.
    void setRouteId(int routeId) { m_routeId = routeId; }

    Q_INVOKABLE void close(const QVariant &result = {});
    bool isFinished() const { return m_finished; }
    QVariant result() const { return m_result; }

signals:
    void finished(const QVariant &result);

private:
    void finish(const QVariant &result);

    QPointer<Navigator> m_navigator;
    int m_routeId = 0;
    bool m_finished = false;
    QVariant m_result;
};

struct DialogOptions {
    QString routeName;
    QUrl component;
    QVariantMap properties; // the view also receives "dialog" (the handle)
    bool barrierDismissible = true;
    bool barrierTransparent = false;
};

// Pushes the dialog and returns its handle at once.
QPointer<DialogHandle> openDialog(Navigator &navigator, const DialogOptions &options);

// Pushes the dialog and completes with its answer.
QCoro::Task<QVariant> showDialog(QPointer<Navigator> navigator, DialogOptions options);
