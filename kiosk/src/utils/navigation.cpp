/*
 * Keeps the stack of routes, with index 0 at the bottom, and answers lookups by index or for the
 * top. push and pop change the list before they emit routesChanged and then their own signal, so
 * directly connected slots see the new stack. Lookups outside the range give an empty value or
 * false.
 */
#include "utils/navigation.h"

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

void Navigator::push(const QString &name, const QUrl &component, const QVariantMap &properties, bool modal)
{
    m_routes.append({name, component, properties, modal});
    emit routesChanged();
    emit routePushed(name);
}

bool Navigator::pop()
{
    if (m_routes.isEmpty()) {
        return false;
    }
    // The name is kept because routePopped reports a route that has already left the list.
    const QString name = m_routes.takeLast().name;
    emit routesChanged();
    emit routePopped(name);
    return true;
}

QUrl Navigator::componentAt(int index) const
{
    return index >= 0 && index < m_routes.size() ? m_routes.at(index).component : QUrl();
}

QVariantMap Navigator::propertiesAt(int index) const
{
    return index >= 0 && index < m_routes.size() ? m_routes.at(index).properties : QVariantMap();
}

bool Navigator::isModalAt(int index) const
{
    return index >= 0 && index < m_routes.size() && m_routes.at(index).modal;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (const NavigatorRoute &route : m_routes) {
        names.append(route.name);
    }
    return names;
}

std::optional<QString> getCurrentRoute(const Navigator *navigator)
{
    if (!navigator || navigator->depth() == 0) {
        return std::nullopt;
    }
    return navigator->routeNames().constLast();
}

void redirectToHomeScreen(Navigator *navigator)
{
    if (!navigator) {
        return;
    }
    // With home, settings and a dialog on the stack this pops twice and leaves home; an empty
    // stack is left alone.
    while (navigator->depth() > 1 && getCurrentRoute(navigator) != QStringLiteral("lockedDeviceModalRoute")) {
        navigator->pop();
    }
}

bool getIsPhone()
{
    return false;
}
