/*
 * Keeps the route stack and tells views and observers about changes. push() appends at the end,
 * while pop() and remove() both go through removeAt(); the list changes between the model's begin
 * and end calls, and routesChanged and then routePushed or routePopped follow once it is
 * consistent. DialogHandle relies on routesChanged to notice that its route is gone.
 */
#include "navigation/navigation.h"

Navigator::Navigator(QObject *parent)
    : QAbstractListModel(parent)
{
}

int Navigator::push(const QString &name, const QUrl &component, const QVariantMap &properties, bool modal)
{
    // Ids count up from 1 and are not reused, so a late remove() cannot hit a newer route, and 0
    // can mean no route.
    const int id = m_nextId++;
    const int row = depth();
    beginInsertRows({}, row, row);
    m_routes.append({id, name, component, properties, modal});
    endInsertRows();
    emit routesChanged();
    emit routePushed(name);
    return id;
}

bool Navigator::pop()
{
    if (m_routes.isEmpty()) {
        return false;
    }
    removeAt(depth() - 1);
    return true;
}

bool Navigator::remove(int routeId)
{
    const int index = indexOf(routeId);
    if (index < 0) {
        return false;
    }
    removeAt(index);
    return true;
}

// Needs an index from 0 to depth() - 1; callers check this first.
void Navigator::removeAt(int index)
{
    beginRemoveRows({}, index, index);
    // The name is saved here because the route no longer exists when routePopped is emitted.
    const QString name = m_routes.takeAt(index).name;
    endRemoveRows();
    emit routesChanged();
    emit routePopped(name);
}

int Navigator::indexOf(int routeId) const
{
    for (int index = 0; index < depth(); ++index) {
        if (m_routes.at(index).id == routeId) {
            return index;
        }
    }
    return -1;
}

int Navigator::rowCount(const QModelIndex &parent) const
{
    // Flat list: a row has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : depth();
}

QVariant Navigator::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const NavigatorRoute &route = m_routes.at(index.row());
    switch (role) {
    case RouteIdRole:
        return route.id;
    case Qt::DisplayRole:
    case RouteNameRole:
        return route.name;
    case RouteComponentRole:
        return route.component;
    case RoutePropertiesRole:
        return route.properties;
    case RouteModalRole:
        return route.modal;
    default:
        return {};
    }
}

QHash<int, QByteArray> Navigator::roleNames() const
{
    return {{RouteIdRole, "routeId"},
            {RouteNameRole, "routeName"},
            {RouteComponentRole, "routeComponent"},
            {RoutePropertiesRole, "routeProperties"},
            {RouteModalRole, "routeModal"}};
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
    // Pops from the top down: home, a, b needs two pops, while home, lockedDeviceModalRoute, a
    // needs one and leaves the locked dialog showing. Depth 1 stops the loop so the first route
    // survives.
    while (navigator->depth() > 1 && getCurrentRoute(navigator) != QStringLiteral("lockedDeviceModalRoute")) {
        navigator->pop();
    }
}

bool getIsPhone()
{
    return false;
}
