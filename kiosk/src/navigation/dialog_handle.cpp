/*
 * Ties a dialog's answer to its route on the navigator. openDialog creates a handle, pushes a
 * route carrying it and records the route id; showDialog awaits the handle's finished signal. The
 * handle ends either through close() or when its route disappears, emits finished once and then
 * deletes itself, so callers hold it through a QPointer.
 */
#include "navigation/dialog_handle.h"

#include "navigation/navigation.h"

#include <QCoro/QCoroSignal>

DialogHandle::DialogHandle(Navigator &navigator)
    : QObject(&navigator)
    , m_navigator(&navigator)
{
    connect(&navigator, &Navigator::routesChanged, this, [this] {
        // push() emits routesChanged before setRouteId runs; the id 0 keeps the new dialog from
        // finishing at that moment.
        if (m_navigator && m_routeId != 0 && !m_navigator->contains(m_routeId)) {
            finish({});
        }
    });
}

void DialogHandle::close(const QVariant &result)
{
    if (m_finished) {
        return;
    }
    m_result = result;
    // Set before remove(), whose routesChanged would otherwise reach finish() and report an empty
    // answer first.
    m_finished = true;
    if (m_navigator) {
        m_navigator->remove(m_routeId);
    }
    emit finished(result);
    deleteLater();
}

void DialogHandle::finish(const QVariant &result)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_result = result;
    emit finished(result);
    deleteLater();
}

QPointer<DialogHandle> openDialog(Navigator &navigator, const DialogOptions &options)
{
    auto *handle = new DialogHandle(navigator);
    QVariantMap properties = options.properties;
    properties.insert(QStringLiteral("dialog"), QVariant::fromValue(handle));
    // Left empty: the navigator's view fills in the application state.
    properties.insert(QStringLiteral("appState"), QVariant());
    properties.insert(QStringLiteral("barrierDismissible"), options.barrierDismissible);
    properties.insert(QStringLiteral("barrierTransparent"), options.barrierTransparent);
    handle->setRouteId(navigator.push(options.routeName, options.component, properties, true));
    return handle;
}

QCoro::Task<QVariant> showDialog(QPointer<Navigator> navigator, DialogOptions options)
{
    if (!navigator) {
        co_return QVariant();
    }
    QPointer<DialogHandle> handle = openDialog(*navigator, options);
    const QVariant result = co_await qCoro(handle.get(), &DialogHandle::finished);
    co_return result;
}
